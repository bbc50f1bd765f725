// SPDX-License-Identifier: Apache-2.0
// Voice lines in the current language, with the English line where a language lacks one.
#include "audio/VoiceLanguage.h"

#include <nlohmann/json.hpp>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace audio {

namespace {
// Turns a sound name into the data file to play. A name on the voice list is looked up in the
// current language's folder and falls back to the plain English file, while other names pass
// through with an empty language. The list and the record of logged fall-backs live in one shared
// instance, filled when the first name is resolved.
constexpr const char* kEnglish = "en";
constexpr const char* kVoiceList = "VoiceLines.json";
} // namespace

VoiceLanguage& VoiceLanguage::instance() {
    static VoiceLanguage voices;
    return voices;
}

void VoiceLanguage::setLanguageSource(std::function<std::string()> source) {
    m_source = std::move(source);
}

std::string VoiceLanguage::language() const {
    std::string code = m_source ? m_source() : std::string();
    return code.empty() ? kEnglish : code;
}

bool VoiceLanguage::isVoiceLine(const std::string& name) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // A new asset root drops both sets together, since a line lacking in one folder may exist in
    // the next.
    if (!m_listRead || m_listRoot != files.getAssetRoot()) {
        m_listRead = true;
        m_listRoot = files.getAssetRoot();
        m_lines.clear();
        m_loggedFallbacks.clear();
        // Without the list (a test's small data folder) every sound plays as named.
        if (files.isFileExist(kVoiceList)) {
            std::optional<std::string> text = files.readDataFile(kVoiceList);
            // With exceptions turned off, malformed or empty text gives a discarded value instead
            // of throwing. That value is no array, so it ends in the logging branch and the list
            // stays empty.
            nlohmann::json list = nlohmann::json::parse(text.value_or(""), nullptr, false);
            if (list.is_array()) {
                for (const auto& line : list)
                    if (line.is_string()) m_lines.insert(line.get<std::string>());
            } else {
                engine::log("voices: '%s' is not a list of file names; every sound plays as named",
                            kVoiceList);
            }
        }
    }
    return m_lines.count(name) != 0;
}

SoundSource VoiceLanguage::resolve(const std::string& name) {
    if (!isVoiceLine(name)) return {name, ""};
    std::string lang = language();
    if (lang == kEnglish) return {name, kEnglish};
    std::string path = lang + "/" + name;
    if (engine::FileUtils::getInstance().isFileExist(path)) return {path, lang};
    if (m_loggedFallbacks.insert(path).second)
        engine::log("voices: no '%s' in the %s voices; the English line plays", name.c_str(), lang.c_str());
    return {name, kEnglish};
}

} // namespace audio
