// SPDX-License-Identifier: Apache-2.0
#include "engine/actions/Actions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/Node.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// Implements the concrete actions: changes to a node over time, instants, containers and easings.
// Factories return autoreleased objects, so whoever keeps one must retain it. Moves, scales,
// rotations and fades read the node's state in startWithTarget, and update(t) then derives the new
// state from it. Sequences, spawns and repeats start, step and stop their children themselves,
// pass on leftover time, and check after a child's step whether a callback has stopped them. An
// easing starts its inner action but drives it through update with a reshaped progress, not
// through step.
template <class T, class... Args> T* make(float duration, Args&&... args) {
    T* a = new T();
    a->initWithDuration(duration);
    (void)sizeof...(args);
    a->autorelease();
    return a;
}
} // namespace

// --- moves ---------------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& to) {
    auto* a = make<MoveTo>(duration);
    a->m_to = to;
    return a;
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start is read here and not in create, so within a sequence the move begins where the
    // step before it left the node.
    m_from = target->getPosition();
}
void MoveTo::update(float t) {
    m_target->setPosition(m_from + (m_to - m_from) * t);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = make<MoveBy>(duration);
    a->m_delta = delta;
    return a;
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = m_previous = target->getPosition();
}
void MoveBy::update(float t) {
    // Whatever moved the target since the last step moves this path's start along with it.
    m_from = m_from + (m_target->getPosition() - m_previous);
    // With a delta of 10 from 0, t = 0.5 puts the node at 5. If something else then moves it to 8,
    // the start shifts by 3 and the path ends at 13. Two such moves on one node therefore add up.
    m_previous = m_from + m_delta * t;
    m_target->setPosition(m_previous);
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = make<JumpBy>(duration);
    a->m_delta = delta;
    a->m_height = height;
    // At least one hop is needed, as a count of 0 would make frac 0 throughout and flatten the
    // arc.
    a->m_jumps = std::max(1, jumps);
    return a;
}
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = m_previous = target->getPosition();
}
void JumpBy::update(float t) {
    // Splits the progress into hops. With 2 jumps, t = 0.25 gives frac 0.5, the top of the first
    // arc, where 4 * 0.5 * 0.5 makes y the full height.
    float frac = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
    // Progress beyond 1, as an overshooting easing can send, follows the straight line without
    // starting another hop.
    if (t >= 1.0f) frac = 0;
    float y = m_height * 4 * frac * (1 - frac);
    m_from = m_from + (m_target->getPosition() - m_previous);
    m_previous = Vec2(m_from.x + m_delta.x * t, m_from.y + m_delta.y * t + y);
    m_target->setPosition(m_previous);
}

JumpTo* JumpTo::create(float duration, const Vec2& to, float height, int jumps) {
    auto* a = make<JumpTo>(duration);
    a->m_to = to;
    a->m_height = height;
    a->m_jumps = std::max(1, jumps);
    return a;
}
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Must come after the base call, which reads m_from. Each start thus aims the jump at m_to
    // from wherever the node is.
    m_delta = m_to - m_from;
}

// --- scale and rotation --------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* a = make<ScaleTo>(duration);
    a->m_endX = sx;
    a->m_endY = sy;
    return a;
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}
void ScaleTo::update(float t) {
    m_target->setScaleX(m_startX + (m_endX - m_startX) * t);
    m_target->setScaleY(m_startY + (m_endY - m_startY) * t);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    auto* a = make<ScaleBy>(duration);
    a->m_byX = sx;
    a->m_byY = sy;
    return a;
}
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The factors become end values only once the base has read the start scale: from 2 by a
    // factor of 1.5, the scale runs to 3.
    m_endX = m_startX * m_byX;
    m_endY = m_startY * m_byY;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = make<RotateTo>(duration);
    a->m_dst = degrees;
    return a;
}
RotateTo* RotateTo::create3D(float duration, float degreesX, float degreesY) {
    auto* a = make<RotateTo>(duration);
    a->m_3d = true;
    a->m_dstX = degreesX;
    a->m_dstY = degreesY;
    return a;
}
// The 3D form keeps its angles in separate fields, so the copy has to go through the matching
// factory.
RotateTo* RotateTo::clone() const {
    return m_3d ? create3D(m_duration, m_dstX, m_dstY) : create(m_duration, m_dst);
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The 3D form runs straight from the start angles to the given ones, without choosing the
    // shorter way round.
    if (m_3d) {
        m_startX = target->getRotationX();
        m_startY = target->getRotationY();
        return;
    }
    // Turn the short way round, as a rotation to an angle always has.
    m_start = std::fmod(target->getRotation(), 360.0f);
    // From 350 to 10 the plain difference is -340, which becomes 20, so the node turns on to 370
    // rather than back through 340 degrees.
    m_diff = m_dst - m_start;
    if (m_diff > 180) m_diff -= 360;
    if (m_diff < -180) m_diff += 360;
}
void RotateTo::update(float t) {
    if (m_3d) {
        m_target->setRotationX(m_startX + (m_dstX - m_startX) * t);
        m_target->setRotationY(m_startY + (m_dstY - m_startY) * t);
    } else {
        m_target->setRotation(m_start + m_diff * t);
    }
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = make<RotateBy>(duration);
    a->m_delta = degrees;
    return a;
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The angle is not reduced to one turn, and neither is the delta, so a delta of 720 makes two
    // full turns. Updates build on this start, so a rotation set by others in the meantime is
    // overwritten.
    m_start = target->getRotation();
}
void RotateBy::update(float t) {
    m_target->setRotation(m_start + m_delta * t);
}

// --- opacity and visibility ----------------------------------------------------------------

FadeTo* FadeTo::create(float duration, unsigned char opacity) {
    auto* a = make<FadeTo>(duration);
    a->m_to = opacity;
    return a;
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}
void FadeTo::update(float t) {
    float o = static_cast<float>(m_from) + (static_cast<float>(m_to) - static_cast<float>(m_from)) * t;
    // An easing can push the progress past 1. For a fade from 0 to 255, t = 1.2 gives 306, which
    // the clamp holds at 255 where the cast alone would wrap to 50.
    m_target->setOpacity(static_cast<unsigned char>(std::clamp(std::lround(o), 0L, 255L)));
}
FadeIn* FadeIn::create(float duration) {
    auto* a = make<FadeIn>(duration);
    a->m_to = 255;
    return a;
}
FadeOut* FadeOut::create(float duration) {
    auto* a = make<FadeOut>(duration);
    a->m_to = 0;
    return a;
}

Blink* Blink::create(float duration, int times) {
    auto* a = make<Blink>(duration);
    a->m_times = std::max(1, times);
    return a;
}
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}
void Blink::update(float t) {
    if (t >= 1.0f) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    // A blink hides the node in the first half of its slice and shows it in the second. With 2
    // blinks the slice is 0.5, so t = 0.1 is hidden and t = 0.3 visible.
    float slice = 1.0f / static_cast<float>(m_times);
    float m = std::fmod(t, slice);
    m_target->setVisible(m > slice / 2);
}
void Blink::stop() {
    // An action removed in a hidden half would otherwise leave the node invisible. The target is
    // null only if the action was never started.
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

DelayTime* DelayTime::create(float duration) {
    return make<DelayTime>(duration);
}

// --- composition ---------------------------------------------------------------------------

namespace {
float totalDuration(const std::vector<FiniteTimeAction*>& actions) {
    float d = 0;
    for (auto* a : actions)
        d += a->getDuration();
    return d;
}
float longestDuration(const std::vector<FiniteTimeAction*>& actions) {
    float d = 0;
    for (auto* a : actions)
        d = std::max(d, a->getDuration());
    return d;
}
std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    for (auto* a : actions)
        out.push_back(a->clone());
    return out;
}
} // namespace

// Turns a progress set from outside, such as by an easing, into a step forward: with a duration of
// 2 and 0.5 elapsed, t = 0.5 steps by 0.5. Time cannot run backwards here, so when a curve dips,
// the children wait until the progress passes the point already reached.
void CompositeAction::update(float t) {
    float target = t * m_duration;
    float now = static_cast<float>(m_elapsed);
    if (target > now) step(target - now);
}

ActionList::~ActionList() {
    for (auto* a : m_actions)
        a->release();
}
// Each child gains a reference that the destructor gives back. Without it, autoreleased children
// would be freed while the list still points to them.
void ActionList::adopt(const std::vector<FiniteTimeAction*>& actions) {
    m_actions = actions;
    for (auto* a : actions)
        a->retain();
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = make<Sequence>(totalDuration(actions));
    s->adopt(actions);
    return s;
}
Sequence* Sequence::clone() const {
    return create(cloneAll(m_actions));
}
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> r;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        FiniteTimeAction* rev = (*it)->reverse();
        // A child with no reverse is copied as it is, so the result has as many steps but need not
        // undo everything. A copy is needed because an action holds its own running state and
        // cannot serve two sequences.
        r.push_back(rev ? rev : (*it)->clone());
    }
    return create(r);
}
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_index = 0;
    // Only the first child starts now. Later ones start when their turn comes, so they read the
    // node's state as the earlier ones left it.
    if (!m_actions.empty()) m_actions[0]->startWithTarget(target);
}
float Sequence::step(float dt) {
    // The time one step leaves over flows into the next, so several instant or short steps
    // can complete in one frame.
    m_elapsed += dt;
    // For two delays of 0.1 and a dt of 0.25, the first leaves 0.15 and the second 0.05, which
    // goes back to the caller. An empty sequence returns dt whole.
    while (m_index < m_actions.size()) {
        FiniteTimeAction* a = m_actions[m_index];
        // Keeps the child alive until its step returns, whatever a callback inside it releases.
        RefPtr<FiniteTimeAction> keep(a);
        if (!a->isRunning()) a->startWithTarget(m_target);
        dt = a->step(dt);
        if (!m_started) return 0; // a callback stopped this sequence
        if (!a->isDone()) return 0;
        a->stop();
        ++m_index;
        if (m_index < m_actions.size()) m_actions[m_index]->startWithTarget(m_target);
    }
    return dt;
}
void Sequence::stop() {
    // Only the current child can be running: earlier ones were stopped when they finished and
    // later ones have not started.
    if (m_index < m_actions.size() && m_actions[m_index]->isRunning()) m_actions[m_index]->stop();
    ActionInterval::stop();
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = make<Spawn>(longestDuration(actions));
    s->adopt(actions);
    return s;
}
Spawn* Spawn::clone() const {
    return create(cloneAll(m_actions));
}
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Holds one flag per child, and isDone goes by these and not by the clock. step and stop index
    // this vector, so they need a started spawn.
    m_done.assign(m_actions.size(), false);
    for (auto* a : m_actions)
        a->startWithTarget(target);
}
float Spawn::step(float dt) {
    m_elapsed += dt;
    float leftover = dt;
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_done[i]) continue;
        RefPtr<FiniteTimeAction> keep(m_actions[i]);
        float left = m_actions[i]->step(dt);
        if (!m_started) return 0; // a callback stopped this spawn
        if (m_actions[i]->isDone()) {
            m_actions[i]->stop();
            m_done[i] = true;
            // The spawn ends with its last child, so the smallest rest counts. With a dt of 0.5,
            // children of 0.2 and 0.4 leave 0.3 and 0.1, and 0.1 is passed on.
            leftover = std::min(leftover, left);
        } else {
            leftover = 0;
        }
    }
    return isDone() ? leftover : 0;
}
void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i)
        if (!m_done[i] && m_actions[i]->isRunning()) m_actions[i]->stop();
    ActionInterval::stop();
}
bool Spawn::isDone() const {
    // This is true for an empty list, so a spawn without children is done at once and its step
    // hands back the whole dt.
    return std::all_of(m_done.begin(), m_done.end(), [](bool d) { return d; });
}

// The action must not be null, as its duration is read here. With a count of 0 the inner action is
// never started and step returns dt unused.
Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = make<Repeat>(action->getDuration() * static_cast<float>(times));
    r->m_inner = action;
    r->m_times = times;
    action->retain();
    return r;
}
Repeat::~Repeat() {
    if (m_inner) m_inner->release();
}
Repeat* Repeat::clone() const {
    // The inner action is cloned too, since two repeats sharing it would overwrite each other's
    // elapsed time and running flag.
    return create(m_inner->clone(), m_times);
}
void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_count = 0;
    if (m_times > 0) m_inner->startWithTarget(target);
}
float Repeat::step(float dt) {
    m_elapsed += dt;
    while (m_count < m_times) {
        RefPtr<FiniteTimeAction> keep(m_inner);
        if (!m_inner->isRunning()) m_inner->startWithTarget(m_target);
        dt = m_inner->step(dt);
        if (!m_started) return 0; // a callback stopped this action
        if (!m_inner->isDone()) return 0;
        m_inner->stop();
        ++m_count;
        // The inner action is not started again after the last round, so it stays stopped and a
        // later stop() passes over it.
        if (m_count < m_times) m_inner->startWithTarget(m_target);
    }
    return dt;
}
void Repeat::stop() {
    if (m_inner->isRunning()) m_inner->stop();
    ActionInterval::stop();
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    // The length of 0 is what an enclosing sequence or spawn counts for this action in its own
    // duration.
    auto* r = make<RepeatForever>(0);
    r->m_inner = action;
    action->retain();
    return r;
}
RepeatForever::~RepeatForever() {
    if (m_inner) m_inner->release();
}
RepeatForever* RepeatForever::clone() const {
    return create(m_inner->clone());
}
void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}
float RepeatForever::step(float dt) {
    m_elapsed += dt;
    // An inner action of no length runs once a frame rather than spinning.
    for (int turns = 0; turns < 1000; ++turns) {
        RefPtr<FiniteTimeAction> keep(m_inner);
        if (!m_inner->isRunning()) m_inner->startWithTarget(m_target);
        dt = m_inner->step(dt);
        if (!m_started) return 0; // a callback stopped this action
        if (!m_inner->isDone()) return 0;
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        // Leftover time flows into the next round: an inner action of 0.1 with a dt of 0.25
        // finishes twice and begins its third round with 0.05.
        if (m_inner->getDuration() <= 0 || dt <= 0) return 0;
    }
    // Reached after 1000 rounds in one step. The rest of dt is dropped, so a very short inner
    // action cannot hold up the frame.
    return 0;
}
void RepeatForever::stop() {
    if (m_inner->isRunning()) m_inner->stop();
    ActionInterval::stop();
}

// --- instants ------------------------------------------------------------------------------

namespace {
template <class T> T* makeInstant() {
    T* a = new T();
    a->autorelease();
    return a;
}
} // namespace

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = makeInstant<CallFunc>();
    a->m_fn = std::move(fn);
    return a;
}
void CallFunc::update(float) {
    // An empty std::function is skipped, because calling it would throw std::bad_function_call.
    if (m_fn) m_fn();
}
CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* a = makeInstant<CallFuncN>();
    a->m_fn = std::move(fn);
    return a;
}
void CallFuncN::update(float) {
    if (m_fn) m_fn(m_target);
}
Show* Show::create() {
    return makeInstant<Show>();
}
void Show::update(float) {
    m_target->setVisible(true);
}
Hide* Hide::create() {
    return makeInstant<Hide>();
}
void Hide::update(float) {
    m_target->setVisible(false);
}
Place* Place::create(const Vec2& p) {
    auto* a = makeInstant<Place>();
    a->m_pos = p;
    return a;
}
void Place::update(float) {
    m_target->setPosition(m_pos);
}
RemoveSelf* RemoveSelf::create() {
    return makeInstant<RemoveSelf>();
}
void RemoveSelf::update(float) {
    // If the removal stops the sequence this runs in, the sequence sees m_started cleared after
    // the step and starts no further child.
    m_target->removeFromParentAndCleanup(true);
}

// --- frame animation and progress ----------------------------------------------------------

Animation* Animation::create(const std::vector<std::string>& frames, float delayPerUnit, unsigned loops) {
    auto* a = new Animation();
    a->m_frames = frames;
    a->m_delay = delayPerUnit;
    // At least one loop keeps the slot total in Animate::update above 0, where subtracting 1 from
    // an unsigned 0 would wrap round.
    a->m_loops = std::max(1u, loops);
    a->autorelease();
    return a;
}

Animate* Animate::create(Animation* animation) {
    // The length is taken once, so a later change to the animation's timing does not reach this
    // action. The animation must not be null.
    auto* a = make<Animate>(animation->getDuration());
    a->m_animation = animation;
    animation->retain();
    return a;
}
Animate::~Animate() {
    if (m_animation) m_animation->release();
}
void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update sets a texture even when it lands on frame 0.
    m_lastFrame = -1;
    if (auto* s = dynamic_cast<Sprite*>(target)) m_original = s->getImageFile();
}
void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    const auto& frames = m_animation->getFrames();
    if (!sprite || frames.empty()) return;
    size_t total = frames.size() * m_animation->getLoops();
    // Progress runs over all loops together: 4 frames played twice make 8 slots, and t = 0.7 gives
    // slot 5, which is frame 1. At t = 1 the result would be 8, so it is held at 7, the last
    // frame.
    auto index = static_cast<size_t>(t * static_cast<float>(total));
    if (index >= total) index = total - 1;
    int frame = static_cast<int>(index % frames.size());
    // The texture is set only when the frame changes, not on every step.
    if (frame != m_lastFrame) {
        sprite->setTexture(frames[static_cast<size_t>(frame)]);
        m_lastFrame = frame;
    }
}
void Animate::stop() {
    if (m_animation->getRestoreOriginalFrame() && m_target && !m_original.empty())
        if (auto* s = dynamic_cast<Sprite*>(m_target)) s->setTexture(m_original);
    ActionInterval::stop();
}

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* a = make<ProgressTo>(duration);
    a->m_to = percent;
    return a;
}
void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // On a node that is no ProgressTimer the action just takes up its time and changes nothing.
    if (auto* p = dynamic_cast<ProgressTimer*>(target)) m_from = p->getPercentage();
}
void ProgressTo::update(float t) {
    if (auto* p = dynamic_cast<ProgressTimer*>(m_target)) p->setPercentage(m_from + (m_to - m_from) * t);
}
ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    auto* a = make<ProgressFromTo>(duration);
    a->m_start = from;
    a->m_to = to;
    return a;
}
void ProgressFromTo::startWithTarget(Node* target) {
    ProgressTo::startWithTarget(target);
    // Has to follow the base call, which fills m_from with the node's current percentage.
    m_from = m_start;
}

// --- easings -------------------------------------------------------------------------------

float ease::elasticOut(float t, float period) {
    // At t = 1 the wave can still be off by up to 2^-10, about 0.001, so both ends are returned
    // exactly. The period is a divisor and must not be 0.
    if (t == 0 || t == 1) return t;
    return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * std::numbers::pi_v<float> * 2 / period) + 1;
}
float ease::elasticIn(float t, float period) {
    if (t == 0 || t == 1) return t;
    float s = t - 1;
    // Mirrors the other curve: the result equals 1 - elasticOut(1 - t).
    return -std::pow(2.0f, 10 * s) * std::sin((s - period / 4) * std::numbers::pi_v<float> * 2 / period);
}
float ease::elasticInOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    // Stretches t to -1..1, so that negative values swing in and the others swing out. Both halves
    // give 0.5 where they meet at u = 0.
    float u = t * 2 - 1;
    float s = period / 4;
    if (u < 0)
        return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - s) * std::numbers::pi_v<float> * 2 / period);
    return std::pow(2.0f, -10 * u) * std::sin((u - s) * std::numbers::pi_v<float> * 2 / period) * 0.5f + 1;
}
float ease::backIn(float t) {
    const float o = 1.70158f;
    // Falls below 0 before it rises: t = 0.5 gives about -0.088, so a move first backs away from
    // its goal.
    return t * t * ((o + 1) * t - o);
}
float ease::backOut(float t) {
    const float o = 1.70158f;
    float u = t - 1;
    // Rises above 1 before it settles: t = 0.5 gives about 1.088.
    return u * u * ((o + 1) * u + o) + 1;
}
float ease::backInOut(float t) {
    const float o = 1.70158f * 1.525f;
    float u = t * 2;
    // Each half covers half the range, and both give 0.5 at t = 0.5, so the curve has no jump
    // there.
    if (u < 1) return (u * u * ((o + 1) * u - o)) / 2;
    u -= 2;
    return (u * u * ((o + 1) * u + o)) / 2 + 1;
}
float ease::bounceOut(float t) {
    // 7.5625 is 2.75 squared, so this first arc reaches 1 just at t = 1 / 2.75. The next three dip
    // to 0.75, 0.9375 and 0.984375 and come back to 1 each time.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float ease::bounceIn(float t) {
    return 1 - bounceOut(1 - t);
}
float ease::sineInOut(float t) {
    return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1);
}

// The inner action sets the duration and must not be null. Only the pointer to name is kept, so
// the text has to outlive the action, as a string literal does.
EaseAction* EaseAction::create(ActionInterval* inner, Curve curve, float param, const char* name) {
    auto* a = make<EaseAction>(inner->getDuration());
    a->m_inner = inner;
    a->m_curve = curve;
    a->m_param = param;
    a->m_name = name;
    inner->retain();
    return a;
}
EaseAction::~EaseAction() {
    if (m_inner) m_inner->release();
}
EaseAction* EaseAction::clone() const {
    return create(m_inner->clone(), m_curve, m_param, m_name);
}
void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Starting the inner action lets it read its start values, which its update needs.
    m_inner->startWithTarget(target);
}
void EaseAction::update(float t) {
    // The curve may leave 0..1, and the inner action then goes past its ends: a move from 0 to 100
    // under backOut stands near 108.8 at t = 0.5.
    m_inner->update(m_curve(t, m_param));
}
void EaseAction::stop() {
    // Passing the stop on lets the inner action clean up, as Blink does when it restores the
    // node's visibility.
    if (m_inner->isRunning()) m_inner->stop();
    ActionInterval::stop();
}

EaseAction* EaseElasticOut::create(ActionInterval* inner, float period) {
    return EaseAction::create(inner, ease::elasticOut, period, "EaseElasticOut");
}
EaseAction* EaseElasticIn::create(ActionInterval* inner, float period) {
    return EaseAction::create(inner, ease::elasticIn, period, "EaseElasticIn");
}
EaseAction* EaseElasticInOut::create(ActionInterval* inner, float period) {
    return EaseAction::create(inner, ease::elasticInOut, period, "EaseElasticInOut");
}
namespace {
// A curve without a parameter, in the shape EaseAction takes.
template <float (*Curve)(float)> float withoutParam(float t, float) {
    return Curve(t);
}
} // namespace

EaseAction* EaseBackIn::create(ActionInterval* inner) {
    // The 0 only fills the parameter slot of the curve's signature; withoutParam ignores it.
    return EaseAction::create(inner, withoutParam<ease::backIn>, 0, "EaseBackIn");
}
EaseAction* EaseBackOut::create(ActionInterval* inner) {
    return EaseAction::create(inner, withoutParam<ease::backOut>, 0, "EaseBackOut");
}
EaseAction* EaseBackInOut::create(ActionInterval* inner) {
    return EaseAction::create(inner, withoutParam<ease::backInOut>, 0, "EaseBackInOut");
}
EaseAction* EaseBounceOut::create(ActionInterval* inner) {
    return EaseAction::create(inner, withoutParam<ease::bounceOut>, 0, "EaseBounceOut");
}
EaseAction* EaseBounceIn::create(ActionInterval* inner) {
    return EaseAction::create(inner, withoutParam<ease::bounceIn>, 0, "EaseBounceIn");
}
EaseAction* EaseSineInOut::create(ActionInterval* inner) {
    return EaseAction::create(inner, withoutParam<ease::sineInOut>, 0, "EaseSineInOut");
}

} // namespace engine
