// SPDX-License-Identifier: Apache-2.0
// A timed step of an action sequence that plays one sound effect while it runs: the effect
// starts when the sequence reaches the step and is stopped when the step ends or is removed.
#pragma once

#include <string>

#include "engine/actions/Action.h"

class SoundAction : public engine::ActionInterval {
public:
    /// A new autoreleased action playing `fileName` for `duration` seconds; null if init fails.
    static SoundAction* create(const std::string& fileName, float duration);

    /// Plays the file (not looping) and keeps the effect's id.
    void startWithTarget(engine::Node* target) override;
    /// Stops the effect this action started.
    void stop() override;
    /// A fresh action with the same file and duration (the sound is not reversed).
    SoundAction* reverse() const override;

    /// The file name exactly as given at creation.
    virtual const std::string& getFileName() const;
    /// The id of the effect started by the latest start; 0 before the first start.
    virtual unsigned getID() const;
    /// Sets the duration and copies the file name; false when the base refuses the duration.
    virtual bool init(const std::string& fileName, float duration);
    /// A fresh action with the same file and duration.
    SoundAction* clone() const override;

    const char* getDescriptionType() const override { return "SoundAction"; }

private:
    std::string m_fileName;
    unsigned m_soundId = 0;
};
