// SPDX-License-Identifier: Apache-2.0
// Which data file plays for a sound the game asks for by name: voice lines in the current
// language, everything else as named.
#pragma once

#include <functional>
#include <set>
#include <string>

namespace audio {

/// The data file behind a sound name and the language it speaks.
struct SoundSource {
    /// Data file to play: "fr/1.mp3" for a French voice line, else the name itself.
    std::string path;
    /// Two-letter code of the language whose voice line plays ("en" for the English one); empty
    /// for a sound that is no speech (effects and music, shared by every language).
    std::string lang;
};

/// The voice lines are listed in "VoiceLines.json" (an array of file names). The English ones
/// and every shared sound lie in the data folder itself; each other language keeps its lines in
/// a folder named by its code, under the English file names. A line that the current language
/// lacks plays in English, and that is logged once per language and line.
class VoiceLanguage {
public:
    static VoiceLanguage& instance();

    /// Where the current language comes from: a function giving its two-letter code, asked at
    /// every sound, so that a new choice takes effect on the next line. Unset (or empty): English.
    void setLanguageSource(std::function<std::string()> source);
    /// The current language's code ("en" when none is set).
    std::string language() const;

    /// The file to play for `name` in the current language.
    SoundSource resolve(const std::string& name);

private:
    bool isVoiceLine(const std::string& name);

    std::function<std::string()> m_source;
    /// Asset folder the list was read from; the list is read again (and fall-backs logged again)
    /// when the folder changes.
    std::string m_listRoot;
    bool m_listRead = false;
    std::set<std::string> m_lines;
    /// "lang/name" of every fall-back already logged.
    std::set<std::string> m_loggedFallbacks;
};

} // namespace audio
