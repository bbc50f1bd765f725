// SPDX-License-Identifier: Apache-2.0
// Help after a mistake: after the second wrong answer of a round, once that answer's own
// feedback has finished, the hint hand goes from thing to thing of the round, each number is
// said in the current language and its thing gives a small pulse; then the answers take taps
// again. The phase keeps one counter as a child; leaving the phase stops its actions and so
// the count. The grown-ups' corner turns it on and off (stored under kSwitchKey, on by default).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class CountWithMe : public engine::Node {
public:
    /// A counter on `phase` at z-order `z` (over the round's things, under its settings panel).
    static CountWithMe* addTo(engine::Node* phase, int z);
    bool init() override;

    /// One step of the count: the hand points at `thing` while `number` is said.
    struct Step {
        engine::Node* thing;
        int number;
    };
    /// The phase answered a wrong tap with its feedback, which lasts `feedbackSeconds`. On the
    /// round's second one (with the switch on) the count of `steps()` starts once that time
    /// has passed, each number said with `voiceFormat` ("%d.mp3"); answers wait till it ends.
    void wrongAnswer(float feedbackSeconds, std::function<std::vector<Step>()> steps,
                     const char* voiceFormat);
    /// A new round of a phase that keeps its scene: its wrong answers are counted afresh.
    void newRound();
    /// From the second wrong answer until the count has ended: the answers take no tap.
    bool holdsAnswers() const { return m_holding; }

    /// The hint hand ("Indication_Hand.png").
    engine::Sprite* hand = nullptr;

    /// Store key of the switch, and the switch itself.
    static constexpr const char* kSwitchKey = "HelpCountWithMe";
    static bool switchedOn();
    static void setSwitchedOn(bool on);

    /// Seconds the hand takes to reach a thing, and from one number to the next.
    static constexpr float kMoveSeconds = 0.35f;
    static constexpr float kStepSeconds = 1.0f;

private:
    void count(const std::vector<Step>& steps, const std::string& voiceFormat);
    void pointAt(const Step& step, const std::string& voiceFormat);
    void finish();

    int m_wrongAnswers = 0;
    bool m_holding = false;
};
