// SPDX-License-Identifier: Apache-2.0
// The key-value store: a flat JSON object in the writable folder, replaced atomically on flush.
#include "engine/store/UserDefault.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/FileSystem.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

std::function<bool(const std::string&)>& gameKeys() {
    static std::function<bool(const std::string&)> isGameKey;
    return isGameKey;
}

std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> slot;
    return slot;
}

std::map<std::string, std::unique_ptr<UserDefault>>& folderSlots() {
    static std::map<std::string, std::unique_ptr<UserDefault>> slots;
    return slots;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Writes `data` as the store file at `path` through the file layer: temporary file (synced),
// rename over the store file, sync of the folder. A store in a folder of its own makes the
// folder first (it may be new, or removed since).
bool writeStoreFile(const std::string& path, const std::string& data, bool makeFolder) {
    FileSystem& files = fileSystem();
    if (makeFolder) {
        const std::string folder = folderOf(path);
        if (FileStatus s = files.makeFolder(folder); !s.ok()) {
            log("UserDefault: cannot make the folder '%s': %s", folder.c_str(), s.cause.c_str());
            return false;
        }
    }
    const std::string tmp = path + ".tmp";
    if (FileStatus s = files.write(tmp, data); !s.ok()) {
        log("UserDefault: cannot write '%s': %s", tmp.c_str(), s.cause.c_str());
        files.remove(tmp);
        return false;
    }
    if (FileStatus s = files.rename(tmp, path); !s.ok()) {
        log("UserDefault: cannot replace '%s': %s", path.c_str(), s.cause.c_str());
        files.remove(tmp);
        return false;
    }
    // The rename is durable only once the folder's entry is on disk too.
    const std::string folder = folderOf(path);
    if (FileStatus s = files.syncFolder(folder); !s.ok()) {
        log("UserDefault: cannot sync the folder '%s': %s", folder.c_str(), s.cause.c_str());
        return false;
    }
    return true;
}

// What the parser found at byte `offset` of `text`, in words.
std::string describeSyntaxError(const std::string& text, size_t offset) {
    if (offset >= text.size()) return "the text ends before the object does";
    auto c = static_cast<unsigned char>(text[offset]);
    char shown[32];
    if (c >= 0x20 && c < 0x7f)
        std::snprintf(shown, sizeof shown, "unexpected '%c'", c);
    else
        std::snprintf(shown, sizeof shown, "unexpected byte 0x%02x", c);
    return shown;
}

// A text cut to a length a log line can carry: a damaged file may hold a key or a string of a
// megabyte.
std::string shortened(const std::string& text) {
    constexpr size_t kShown = 40;
    return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
}

// Reads the store's format as the parser goes: one flat object of 32-bit integers and booleans.
// It stops at the first value of any other kind, so an array or object inside the object is
// refused as it opens and nesting, however deep, costs neither stack nor memory (the parser
// itself keeps its levels on the heap).
class FlatStoreReader : public nlohmann::json_sax<nlohmann::json> {
public:
    struct Fault {
        enum Kind { Syntax, TopLevel, BadValue } kind = Syntax;
        size_t offset = 0; // Syntax: the 0-based byte where parsing stopped
        std::string key;   // BadValue: the key that holds it
        std::string what;  // TopLevel: the kind of value ("an array"); BadValue: the value, shortened
    };

    std::map<std::string, UserDefault::Value> takeValues() { return std::move(m_values); }
    const Fault& fault() const { return m_fault; }

    bool null() override { return found(std::nullopt, "a null", "null"); }
    bool boolean(bool v) override { return found(v, "a boolean", ""); }
    bool number_integer(number_integer_t v) override {
        const bool fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
        return found(fits ? std::optional<UserDefault::Value>(static_cast<int>(v)) : std::nullopt, "a number",
                     std::to_string(v));
    }
    bool number_unsigned(number_unsigned_t v) override {
        const bool fits = v <= number_unsigned_t(std::numeric_limits<int>::max());
        return found(fits ? std::optional<UserDefault::Value>(static_cast<int>(v)) : std::nullopt, "a number",
                     std::to_string(v));
    }
    bool number_float(number_float_t, const string_t& text) override {
        return found(std::nullopt, "a number", shortened(text));
    }
    bool string(string_t& v) override { return found(std::nullopt, "a string", "\"" + shortened(v) + "\""); }
    bool binary(binary_t&) override { return found(std::nullopt, "binary data", "binary data"); }
    bool start_object(std::size_t) override {
        if (m_level != Level::Outside) return found(std::nullopt, "an object", "an object");
        m_level = Level::InObject;
        return true;
    }
    bool key(string_t& k) override {
        m_key = std::move(k);
        return true;
    }
    bool end_object() override {
        m_level = Level::Done;
        return true;
    }
    bool start_array(std::size_t) override { return found(std::nullopt, "an array", "an array"); }
    bool end_array() override { return false; } // never reached: every array is refused as it opens
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // Well-formed but beyond the parser's range: a number like 1e400.
        if (dynamic_cast<const nlohmann::json::parse_error*>(&e) == nullptr)
            return found(std::nullopt, "a number", "a number out of range");
        // The parser counts the failing character from 1 (end of input counts as one more).
        m_fault = {Fault::Syntax, position > 0 ? position - 1 : 0, {}, {}};
        return false;
    }

private:
    enum class Level { Outside, InObject, Done };

    // A value where the parser is: kept when the store holds it, else the parse stops with the
    // fault (the document's kind at the top level, the value as shown inside the object).
    bool found(std::optional<UserDefault::Value> value, const char* kind, std::string shown) {
        if (m_level != Level::InObject) {
            m_fault = {Fault::TopLevel, 0, {}, kind};
            return false;
        }
        if (!value) {
            m_fault = {Fault::BadValue, 0, m_key, std::move(shown)};
            return false;
        }
        m_values[m_key] = *value;
        return true;
    }

    Level m_level = Level::Outside;
    std::string m_key;
    std::map<std::string, UserDefault::Value> m_values;
    Fault m_fault;
};

// The background writer of write-behind flushes. Only the newest data of a path matters: a
// flush that comes while an older one still waits replaces it.
class WriteBehind {
public:
    ~WriteBehind() { setEnabled(false); }

    bool enabled() {
        std::lock_guard lock(m_mutex);
        return m_enabled;
    }
    void setEnabled(bool on) {
        std::unique_lock lock(m_mutex);
        if (on == m_enabled) return;
        m_enabled = on;
        if (on) {
            m_stop = false;
            m_thread = std::thread([this] { run(); });
            return;
        }
        // Off: what is queued is written first, then the thread ends.
        m_stop = true;
        m_wake.notify_all();
        lock.unlock();
        if (m_thread.joinable()) m_thread.join();
    }
    // `failed` is set to the write's outcome once it is tried.
    void queue(const std::string& path, std::string data, bool makeFolder,
               std::shared_ptr<std::atomic<bool>> failed) {
        std::lock_guard lock(m_mutex);
        m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                       [&](const Write& w) { return w.path == path; }),
                        m_pending.end());
        m_pending.push_back({path, std::move(data), makeFolder, std::move(failed)});
        m_wake.notify_all();
    }
    void wait() {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_pending.empty() && !m_busy; });
    }

private:
    void run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_pending.empty(); });
            if (m_pending.empty()) break; // stopping with nothing left to write
            Write write = std::move(m_pending.front());
            m_pending.erase(m_pending.begin());
            m_busy = true;
            lock.unlock();
            write.failed->store(!writeStoreFile(write.path, write.data, write.makeFolder));
            lock.lock();
            m_busy = false;
            m_idle.notify_all();
        }
        m_idle.notify_all();
    }

    struct Write {
        std::string path, data;
        bool makeFolder;
        std::shared_ptr<std::atomic<bool>> failed;
    };

    std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    std::vector<Write> m_pending;
    bool m_enabled = false, m_stop = false, m_busy = false;
    std::thread m_thread;
};

WriteBehind& writeBehind() {
    static WriteBehind writer;
    return writer;
}
} // namespace

UserDefault& UserDefault::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new UserDefault(""));
        slot->load();
    }
    return *slot;
}

UserDefault& UserDefault::inFolder(const std::string& folder) {
    std::unique_ptr<UserDefault>& slot = folderSlots()[folder];
    if (!slot) {
        slot.reset(new UserDefault(folder));
        slot->load();
    }
    return *slot;
}

void UserDefault::reset() {
    // The next load reads the file: everything flushed so far must be in it.
    waitForWrites();
    instanceSlot().reset();
    folderSlots().clear();
}

void UserDefault::forgetFolder(const std::string& folder) {
    waitForWrites();
    folderSlots().erase(folder);
}

bool UserDefault::removeFolder(const std::string& folder) {
    // A write still waiting would bring the file back.
    forgetFolder(folder);
    const std::string path = FileUtils::getInstance().getWritablePath() + folder + "/" + kFileName;
    // The copy an older build set aside has no number.
    std::vector<std::string> files = {path, path + ".tmp", path + ".corrupt"};
    for (int n = 1; n <= kCorruptCopies; ++n)
        files.push_back(corruptCopyPath(path, n));
    bool removed = true;
    for (const std::string& file : files) {
        FileStatus s = fileSystem().remove(file);
        if (s.ok() || s.error == FileError::Missing) continue;
        log("UserDefault: cannot delete '%s': %s", file.c_str(), s.cause.c_str());
        removed = false;
    }
    return removed;
}

UserDefault::UserDefault(std::string folder)
    : m_folder(std::move(folder)), m_path(FileUtils::getInstance().getWritablePath() +
                                          (m_folder.empty() ? "" : m_folder + "/") + kFileName) {}

std::string UserDefault::filePath() const {
    return m_path;
}

int UserDefault::getIntegerForKey(const char* key, int fallback) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return fallback;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

bool UserDefault::getBoolForKey(const char* key, bool fallback) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return fallback;
    const bool* v = std::get_if<bool>(&it->second);
    return v ? *v : fallback;
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    m_values[key] = value;
    if (trace::enabled()) trace::emit("store.set", {{"key", key}, {"type", "int"}, {"value", value}});
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    m_values[key] = value;
    if (trace::enabled()) trace::emit("store.set", {{"key", key}, {"type", "bool"}, {"value", value}});
}

void UserDefault::deleteValueForKey(const char* key) {
    m_values.erase(key);
    if (trace::enabled()) trace::emit("store.delete", {{"key", key}});
}

bool UserDefault::parse(const std::string& text, const std::string& name, std::map<std::string, Value>& out) {
    out.clear();
    FlatStoreReader reader;
    if (nlohmann::json::sax_parse(text, &reader)) {
        out = reader.takeValues();
        return true;
    }
    const FlatStoreReader::Fault& fault = reader.fault();
    if (fault.kind == FlatStoreReader::Fault::Syntax) {
        log("UserDefault: cannot read '%s' at byte %zu: %s", name.c_str(), fault.offset,
            describeSyntaxError(text, fault.offset).c_str());
    } else if (fault.kind == FlatStoreReader::Fault::TopLevel) {
        size_t start = text.find_first_not_of(" \t\r\n");
        log("UserDefault: cannot read '%s' at byte %zu: the top level is not an object but %s", name.c_str(),
            start == std::string::npos ? size_t(0) : start, fault.what.c_str());
    } else {
        log("UserDefault: cannot read '%s': key '%s' holds %s, not a 32-bit integer or a boolean",
            name.c_str(), shortened(fault.key).c_str(), fault.what.c_str());
    }
    return false;
}

std::string UserDefault::serialise(const std::map<std::string, Value>& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, v] : values) {
        if (const bool* b = std::get_if<bool>(&v))
            doc[key] = *b;
        else
            doc[key] = std::get<int>(v);
    }
    return doc.dump(2) + "\n";
}

void UserDefault::load() {
    FileSystem& files = fileSystem();
    // A temporary file left by an interrupted flush was never renamed into place: the main
    // file is still the last complete one.
    files.remove(m_path + ".tmp");

    FileRead read = files.read(m_path, kFileLimit);
    if (read.status.error == FileError::Missing) return; // first run: nothing stored yet
    if (!read.status.ok())
        log("UserDefault: cannot read '%s': %s", m_path.c_str(), read.status.cause.c_str());
    else if (parse(read.bytes, m_path, m_values))
        return;

    // A file that cannot be read or understood is set aside, and the store starts empty.
    m_values.clear();
    if (setAside()) return;
    // Where it cannot move, it stays as it is: no flush of this run replaces it.
    m_keepFile = true;
}

std::string UserDefault::corruptCopyPath(const std::string& storePath, int n) {
    return storePath + ".corrupt." + std::to_string(n);
}

bool UserDefault::setAside() {
    FileSystem& files = fileSystem();
    // The copies move up one, the oldest goes (each a rename: no copy is ever half there).
    files.remove(corruptCopyPath(m_path, kCorruptCopies));
    for (int n = kCorruptCopies - 1; n >= 1; --n)
        files.rename(corruptCopyPath(m_path, n), corruptCopyPath(m_path, n + 1));
    const std::string aside = corruptCopyPath(m_path, 1);
    FileStatus moved = files.rename(m_path, aside);
    if (!moved.ok()) {
        log("UserDefault: cannot move the unreadable store to '%s': %s; it stays in place and nothing is "
            "stored until the next start",
            aside.c_str(), moved.cause.c_str());
        return false;
    }
    log("UserDefault: kept the unreadable store aside as '%s' and started empty", aside.c_str());

    // Older copies stay while all of them together fit in kCorruptCopiesLimit; the first that
    // does not goes with every older one. The newest stays whatever its size: it only moved.
    auto sizeOf = [&](const std::string& path) {
        FileRead r = files.read(path, kCorruptCopiesLimit);
        if (r.status.error == FileError::TooLarge) return kCorruptCopiesLimit + 1;
        return r.bytes.size(); // a folder or device counts for nothing: it holds no bytes of ours
    };
    size_t total = sizeOf(aside);
    bool dropping = false;
    for (int n = 2; n <= kCorruptCopies; ++n) {
        const std::string copy = corruptCopyPath(m_path, n);
        if (files.stat(copy).error == FileError::Missing) continue;
        const size_t size = sizeOf(copy);
        dropping = dropping || total + size > kCorruptCopiesLimit;
        if (!dropping) {
            total += size;
            continue;
        }
        if (files.remove(copy).ok())
            log("UserDefault: removed the older unreadable store '%s': the copies kept aside stay within %zu "
                "bytes",
                copy.c_str(), kCorruptCopiesLimit);
    }
    return true;
}

std::string UserDefault::fileText() {
    std::string text = serialise(m_values);
    if (text.size() <= kFileLimit) return text;
    const size_t before = text.size();
    std::vector<std::string> dropped;
    if (gameKeys()) {
        for (auto it = m_values.begin(); it != m_values.end();) {
            if (gameKeys()(it->first)) {
                ++it;
                continue;
            }
            dropped.push_back(it->first);
            it = m_values.erase(it);
        }
        text = serialise(m_values);
    }
    if (!dropped.empty())
        log("UserDefault: the store would be %zu bytes, over the %zu its reader takes: dropped %zu keys "
            "the game does not use (the first '%s')",
            before, kFileLimit, dropped.size(), shortened(dropped.front()).c_str());
    if (text.size() <= kFileLimit) return text;
    log("UserDefault: cannot write '%s': the game's own keys are %zu bytes, over the %zu its reader takes",
        m_path.c_str(), text.size(), kFileLimit);
    return "";
}

bool UserDefault::flush() {
    if (trace::enabled()) trace::emit("store.flush");
    std::string data = m_keepFile ? std::string() : fileText();
    if (data.empty()) {
        m_flushFailed->store(true);
        return false;
    }
    const bool makeFolder = !m_folder.empty();
    if (writeBehind().enabled()) {
        writeBehind().queue(m_path, std::move(data), makeFolder, m_flushFailed);
        return true;
    }
    const bool written = writeStoreFile(m_path, data, makeFolder);
    m_flushFailed->store(!written);
    return written;
}

bool UserDefault::lastFlushFailed() const {
    return m_flushFailed->load();
}

void UserDefault::setWriteBehind(bool on) {
    writeBehind().setEnabled(on);
}

void UserDefault::waitForWrites() {
    writeBehind().wait();
}

void UserDefault::setGameKeys(std::function<bool(const std::string& key)> isGameKey) {
    gameKeys() = std::move(isGameKey);
}

} // namespace engine
