// SPDX-License-Identifier: Apache-2.0
// The interval and instant actions the game builds its animations from.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// --- moves ---------------------------------------------------------------------------------

/// Moves the target to a point.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& to);
    MoveTo* clone() const override { return create(m_duration, m_to); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* getDescriptionType() const override { return "MoveTo"; }

protected:
    Vec2 m_to, m_from;
};

/// Moves the target by an offset. Offsets add up: moves running side by side (or a position
/// set while one runs) shift its path rather than being overwritten by it.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override { return create(m_duration, m_delta); }
    MoveBy* reverse() const override { return create(m_duration, m_delta * -1); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* getDescriptionType() const override { return "MoveBy"; }

protected:
    Vec2 m_delta, m_from, m_previous;
};

/// Moves the target by an offset along `jumps` parabolic hops of the given height; like MoveBy,
/// it adds to whatever else moves the target meanwhile.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override { return create(m_duration, m_delta, m_height, m_jumps); }
    JumpBy* reverse() const override { return create(m_duration, m_delta * -1, m_height, m_jumps); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* getDescriptionType() const override { return "JumpBy"; }

protected:
    Vec2 m_delta, m_from, m_previous;
    float m_height = 0;
    int m_jumps = 1;
};

/// Jumps the target to a point.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& to, float height, int jumps);
    JumpTo* clone() const override { return create(m_duration, m_to, m_height, m_jumps); }
    void startWithTarget(Node* target) override;
    const char* getDescriptionType() const override { return "JumpTo"; }

private:
    Vec2 m_to;
};

// --- scale and rotation --------------------------------------------------------------------

/// Scales the target to the given factors.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s) { return create(duration, s, s); }
    static ScaleTo* create(float duration, float sx, float sy);
    ScaleTo* clone() const override { return create(m_duration, m_endX, m_endY); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* getDescriptionType() const override { return "ScaleTo"; }

protected:
    float m_endX = 1, m_endY = 1, m_startX = 1, m_startY = 1;
};

/// Multiplies the target's scale by the given factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s) { return create(duration, s, s); }
    static ScaleBy* create(float duration, float sx, float sy);
    ScaleBy* clone() const override { return create(m_duration, m_byX, m_byY); }
    ScaleBy* reverse() const override { return create(m_duration, 1 / m_byX, 1 / m_byY); }
    void startWithTarget(Node* target) override;
    const char* getDescriptionType() const override { return "ScaleBy"; }

private:
    float m_byX = 1, m_byY = 1;
};

/// Rotates the target to an angle (the short way round), or about the x and y axes.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    /// Rotation about the horizontal and vertical axes (degrees, taken as given).
    static RotateTo* create3D(float duration, float degreesX, float degreesY);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* getDescriptionType() const override { return "RotateTo"; }

private:
    bool m_3d = false;
    float m_dst = 0, m_start = 0, m_diff = 0;
    float m_dstX = 0, m_dstY = 0, m_startX = 0, m_startY = 0;
};

/// Rotates the target by an angle.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override { return create(m_duration, m_delta); }
    RotateBy* reverse() const override { return create(m_duration, -m_delta); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* getDescriptionType() const override { return "RotateBy"; }

private:
    float m_delta = 0, m_start = 0;
};

// --- opacity and visibility ----------------------------------------------------------------

/// Fades the target's opacity to a value.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, unsigned char opacity);
    FadeTo* clone() const override { return create(m_duration, m_to); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* getDescriptionType() const override { return "FadeTo"; }

protected:
    unsigned char m_to = 255, m_from = 255;
};

/// Fades the target to full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override { return create(m_duration); }
    const char* getDescriptionType() const override { return "FadeIn"; }
};

/// Fades the target out to opacity 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override { return create(m_duration); }
    const char* getDescriptionType() const override { return "FadeOut"; }
};

/// Toggles visibility `times` times over the duration; restores the visibility at the end.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    Blink* clone() const override { return create(m_duration, m_times); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    const char* getDescriptionType() const override { return "Blink"; }

private:
    int m_times = 1;
    bool m_originalVisible = true;
};

/// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override { return create(m_duration); }
    DelayTime* reverse() const override { return create(m_duration); }
    const char* getDescriptionType() const override { return "DelayTime"; }
};

// --- composition ---------------------------------------------------------------------------

/// An action that steps actions of its own: a wrapper that sets its progress (an easing) moves
/// it forward to the matching time.
class CompositeAction : public ActionInterval {
public:
    void update(float t) override;
};

/// A composite over a list of actions, each held by one reference.
class ActionList : public CompositeAction {
public:
    ~ActionList() override;
    const std::vector<FiniteTimeAction*>& getActions() const { return m_actions; }

protected:
    /// Takes the actions (retaining each).
    void adopt(const std::vector<FiniteTimeAction*>& actions);
    std::vector<FiniteTimeAction*> m_actions;
};

/// Runs actions one after the other; time a step does not use flows into the next one.
class Sequence : public ActionList {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    /// Null entries are skipped, so a trailing nullptr is allowed.
    template <class... A> static Sequence* create(A*... actions) {
        std::vector<FiniteTimeAction*> list;
        (((actions != nullptr) ? list.push_back(actions) : void()), ...);
        return create(list);
    }
    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
    bool isDone() const override { return m_index >= m_actions.size(); }
    const char* getDescriptionType() const override { return "Sequence"; }

private:
    size_t m_index = 0;
};

/// Runs actions at the same time; done when the longest is.
class Spawn : public ActionList {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A> static Spawn* create(A*... actions) {
        std::vector<FiniteTimeAction*> list;
        (((actions != nullptr) ? list.push_back(actions) : void()), ...);
        return create(list);
    }
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
    bool isDone() const override;
    const char* getDescriptionType() const override { return "Spawn"; }

private:
    std::vector<bool> m_done;
};

/// Runs an action `times` times.
class Repeat : public CompositeAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
    bool isDone() const override { return m_count >= m_times; }
    const char* getDescriptionType() const override { return "Repeat"; }

private:
    FiniteTimeAction* m_inner = nullptr;
    unsigned m_times = 1, m_count = 0;
};

/// Runs an action again and again until stopped.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    ~RepeatForever() override;
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    const char* getDescriptionType() const override { return "RepeatForever"; }

private:
    FiniteTimeAction* m_inner = nullptr;
};

// --- instants ------------------------------------------------------------------------------

/// Calls a function.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    CallFunc* clone() const override { return create(m_fn); }
    CallFunc* reverse() const override { return create(m_fn); }
    void update(float t) override;
    const char* getDescriptionType() const override { return "CallFunc"; }

private:
    std::function<void()> m_fn;
};

/// Calls a function with the target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    CallFuncN* clone() const override { return create(m_fn); }
    void update(float t) override;
    const char* getDescriptionType() const override { return "CallFuncN"; }

private:
    std::function<void(Node*)> m_fn;
};

/// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override { return create(); }
    void update(float t) override;
    const char* getDescriptionType() const override { return "Show"; }
};

/// Hides the target.
class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override { return create(); }
    void update(float t) override;
    const char* getDescriptionType() const override { return "Hide"; }
};

/// Places the target at a point.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& p);
    Place* clone() const override { return create(m_pos); }
    void update(float t) override;
    const char* getDescriptionType() const override { return "Place"; }

private:
    Vec2 m_pos;
};

/// Removes the target from its parent (with clean-up).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    RemoveSelf* clone() const override { return create(); }
    void update(float t) override;
    const char* getDescriptionType() const override { return "RemoveSelf"; }
};

// --- frame animation and progress ----------------------------------------------------------

/// A list of image files shown one after another, `delayPerUnit` seconds each.
class Animation : public Ref {
public:
    static Animation* create(const std::vector<std::string>& frames, float delayPerUnit, unsigned loops = 1);
    bool init() { return true; }
    const std::vector<std::string>& getFrames() const { return m_frames; }
    float getDelayPerUnit() const { return m_delay; }
    unsigned getLoops() const { return m_loops; }
    /// When on, the sprite gets its first image back at the end.
    void setRestoreOriginalFrame(bool on) { m_restore = on; }
    bool getRestoreOriginalFrame() const { return m_restore; }
    float getDuration() const {
        return m_delay * static_cast<float>(m_frames.size()) * static_cast<float>(m_loops);
    }

private:
    std::vector<std::string> m_frames;
    float m_delay = 0.1f;
    unsigned m_loops = 1;
    bool m_restore = false;
};

/// Shows an animation's images on a sprite target.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    Animate* clone() const override { return create(m_animation); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    const char* getDescriptionType() const override { return "Animate"; }

private:
    Animation* m_animation = nullptr;
    int m_lastFrame = -1;
    std::string m_original;
};

/// Moves a progress timer's percentage to a value.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    ProgressTo* clone() const override { return create(m_duration, m_to); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* getDescriptionType() const override { return "ProgressTo"; }

protected:
    float m_to = 0, m_from = 0;
};

/// Moves a progress timer's percentage from one value to another.
class ProgressFromTo : public ProgressTo {
public:
    static ProgressFromTo* create(float duration, float from, float to);
    ProgressFromTo* clone() const override { return create(m_duration, m_start, m_to); }
    void startWithTarget(Node* target) override;
    const char* getDescriptionType() const override { return "ProgressFromTo"; }

private:
    float m_start = 0;
};

// --- easings -------------------------------------------------------------------------------

/// Easing curves, t in 0..1 to a fraction of the distance.
namespace ease {
float elasticOut(float t, float period);
float elasticIn(float t, float period);
float elasticInOut(float t, float period);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceOut(float t);
float bounceIn(float t);
float sineInOut(float t);
} // namespace ease

/// Wraps an interval action and reshapes its time with a curve.
class EaseAction : public ActionInterval {
public:
    using Curve = float (*)(float t, float param);
    static EaseAction* create(ActionInterval* inner, Curve curve, float param, const char* name);
    ~EaseAction() override;
    EaseAction* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    const char* getDescriptionType() const override { return m_name; }
    ActionInterval* getInner() const { return m_inner; }

private:
    ActionInterval* m_inner = nullptr;
    Curve m_curve = nullptr;
    float m_param = 0;
    const char* m_name = "Ease";
};

/// Elastic easing at the end; `period` 0.3 when not given.
struct EaseElasticOut {
    static EaseAction* create(ActionInterval* inner, float period = 0.3f);
};
struct EaseElasticIn {
    static EaseAction* create(ActionInterval* inner, float period = 0.3f);
};
struct EaseElasticInOut {
    static EaseAction* create(ActionInterval* inner, float period = 0.3f);
};
struct EaseBackIn {
    static EaseAction* create(ActionInterval* inner);
};
struct EaseBackOut {
    static EaseAction* create(ActionInterval* inner);
};
struct EaseBackInOut {
    static EaseAction* create(ActionInterval* inner);
};
struct EaseBounceOut {
    static EaseAction* create(ActionInterval* inner);
};
struct EaseBounceIn {
    static EaseAction* create(ActionInterval* inner);
};
struct EaseSineInOut {
    static EaseAction* create(ActionInterval* inner);
};

} // namespace engine
