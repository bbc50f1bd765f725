#include "game/effects/EntryEffects.h"

void EntryEffects::EntryAction(engine::Sprite* node, float duration, float delay, ActionEffects effect) {
    run(node, duration, delay, effect);
}
void EntryEffects::EntryAction(engine::Sprite* node, float duration, ActionEffects effect) {
    run(node, duration, 0, effect);
}
void EntryEffects::EntryAction(engine::Sprite* node, ActionEffects effect) {
    run(node, 0, 0, effect);
}
void EntryEffects::EntryAction(engine::MenuItem* node, float duration, float delay, ActionEffects effect) {
    run(node, duration, delay, effect);
}
void EntryEffects::EntryAction(engine::MenuItem* node, float duration, ActionEffects effect) {
    run(node, duration, 0, effect);
}
void EntryEffects::EntryAction(engine::MenuItem* node, ActionEffects effect) {
    run(node, 0, 0, effect);
}
void EntryEffects::EntryAction(engine::Menu* node, float duration, float delay, ActionEffects effect) {
    run(node, duration, delay, effect);
}
void EntryEffects::EntryAction(engine::Menu* node, float duration, ActionEffects effect) {
    run(node, duration, 0, effect);
}
void EntryEffects::EntryAction(engine::Menu* node, ActionEffects effect) {
    run(node, 0, 0, effect);
}

void EntryEffects::run(engine::Node*, float, float, ActionEffects) {}
