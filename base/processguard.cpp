#include "processguard.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <vector>

#include "exitstatus.h"
#include "platform.h"

// The process guard's portable part: the registered temporaries, the note, closing
// standard output and escaping. The handlers and the standard descriptors are the
// system's halves (posix/processguard.cpp, win/processguard.cpp).

namespace zd7240 {

namespace {

constexpr std::size_t kPathMax = 4096;
constexpr std::size_t kChunkSlots = 64;

// The registered temporaries: chunks of slots, linked as they are needed and never let
// go, so that a run holding thousands of finished temporaries (a job file's outputs,
// put in place together) has every one removed on an interrupt. A slot's path buffer
// is only ever replaced by a larger one while the slot is being filled, and the old
// one is kept, so the handler never reads freed memory.
// Slot states: 0 free, 1 being filled, 2 holds a path the handler may remove.
struct Slot {
    std::atomic<int> state{0};
    char* path = nullptr;
    std::size_t capacity = 0;
};
struct Chunk {
    std::array<Slot, kChunkSlots> slots;
    std::atomic<Chunk*> next{nullptr};
};
Chunk gFirstChunk;

const char* gProgram = "";
char gNote[kPathMax];
std::atomic<std::size_t> gNoteLength{0};

} // namespace

namespace platform {

const char* InterruptProgram() {
    return gProgram;
}

std::string_view InterruptNote() {
    return {gNote, gNoteLength.load(std::memory_order_acquire)};
}

void ForEachTemporary(void (*remove)(const char* path)) {
    for (Chunk* chunk = &gFirstChunk; chunk; chunk = chunk->next.load(std::memory_order_acquire)) {
        for (Slot& slot : chunk->slots) {
            if (slot.state.load(std::memory_order_acquire) == 2)
                remove(slot.path);
        }
    }
}

} // namespace platform

int InterruptStatus(int signal) {
    return 128 + signal;
}

void ExitOnInterrupt(const char* program) {
    gProgram = program;
    platform::InstallInterruptHandlers();
}

void SetInterruptNote(std::string_view note) {
    gNoteLength.store(0, std::memory_order_release);
    const std::size_t size = note.size() < kPathMax ? note.size() : kPathMax;
    if (size > 0) // an empty view may carry no pointer at all
        std::memcpy(gNote, note.data(), size);
    gNoteLength.store(size, std::memory_order_release);
}

int RegisterTemporary(const std::string& path) {
    if (path.size() >= kPathMax)
        return -1;
    int number = 0;
    for (Chunk* chunk = &gFirstChunk;; chunk = chunk->next.load(std::memory_order_acquire)) {
        for (Slot& slot : chunk->slots) {
            int expected = 0;
            if (slot.state.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) {
                if (slot.capacity <= path.size()) {
                    // The old buffer is kept (see above); a slot grows rarely.
                    static std::mutex retiredMutex;
                    static std::vector<std::unique_ptr<char[]>> retired;
                    std::lock_guard<std::mutex> lock(retiredMutex);
                    retired.emplace_back(slot.path);
                    slot.capacity = path.size() + 1 < 256 ? 256 : path.size() + 1;
                    slot.path = new char[slot.capacity];
                }
                std::memcpy(slot.path, path.c_str(), path.size() + 1);
                slot.state.store(2, std::memory_order_release);
                return number;
            }
            ++number;
        }
        if (!chunk->next.load(std::memory_order_acquire)) {
            Chunk* fresh = new Chunk;
            Chunk* none = nullptr;
            if (!chunk->next.compare_exchange_strong(none, fresh, std::memory_order_acq_rel))
                delete fresh; // another thread linked one first
        }
    }
}

void ForgetTemporary(int slot) {
    if (slot < 0)
        return;
    auto index = static_cast<std::size_t>(slot);
    Chunk* chunk = &gFirstChunk;
    while (chunk && index >= kChunkSlots) {
        chunk = chunk->next.load(std::memory_order_acquire);
        index -= kChunkSlots;
    }
    if (chunk)
        chunk->slots[index].state.store(0, std::memory_order_release);
}

int CloseStandardOutput() {
    errno = 0;
    std::cout.flush();
    int error = 0;
    if (!std::cout.good())
        error = errno != 0 ? errno : platform::StandardOutputFailure();
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        error = errno != 0 ? errno : (error != 0 ? error : platform::StandardOutputFailure());
    // Closing reports what a network file system or a device kept back until then.
    errno = 0;
    if (std::fclose(stdout) != 0 && error == 0 && errno != EINTR)
        error = errno != 0 ? errno : EIO;
    return error;
}

int FinishStandardOutput(const char* program, int status) {
    const int error = CloseStandardOutput();
    if (error == 0)
        return status;
    std::cerr << program << ": cannot write standard output: " << std::strerror(error) << "\n";
    return exit_status::kIoError;
}

namespace {

// The characters that change the direction of the text after them (embeddings,
// overrides, isolates and the marks): a name holding one shows on a terminal in another
// order than it is written.
bool IsBidiControl(char32_t code) {
    return code == 0x061c || code == 0x200e || code == 0x200f ||
           (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
}

// What a byte from 0x80 up is: part of a UTF-8 sequence, or a Latin-1 character of its own.
enum class HighBytes { Utf8, Latin1 };

void EscapeOnto(std::string& out, std::string_view text, bool escapeBackslash, HighBytes high) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.reserve(out.size() + text.size());
    const auto hex = [&](unsigned char byte) {
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    };
    // Most texts are printable ASCII throughout: that part is taken in one piece.
    std::size_t plain = 0;
    while (plain < text.size()) {
        const auto byte = static_cast<unsigned char>(text[plain]);
        if (byte < 0x20 || byte >= 0x7f || byte == '\\')
            break;
        ++plain;
    }
    out.append(text.substr(0, plain));
    for (std::size_t i = plain; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            switch (byte) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\\':
                out += escapeBackslash ? "\\\\" : "\\";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f)
                    hex(byte);
                else
                    out += static_cast<char>(byte);
            }
            ++i;
            continue;
        }
        if (high == HighBytes::Latin1) {
            // U+0080 to U+009F are the C1 control characters; the rest pass as UTF-8.
            if (byte < 0xa0) {
                hex(byte);
            } else {
                out += static_cast<char>(0xc0 | (byte >> 6));
                out += static_cast<char>(0x80 | (byte & 0x3f));
            }
            ++i;
            continue;
        }
        // A UTF-8 sequence passes whole unless it is malformed, overlong, a surrogate
        // or a C1 control character (U+0080 to U+009F); otherwise its first byte is
        // escaped and the rest is looked at again.
        std::size_t length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc0 ? 2 : 0;
        char32_t code = length == 4 ? byte & 0x07 : length == 3 ? byte & 0x0f : byte & 0x1f;
        bool ok = length > 0 && byte <= 0xf4 && i + length <= text.size();
        for (std::size_t k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xc0) == 0x80;
            code = (code << 6) | (next & 0x3f);
        }
        static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && code >= kMinimum[length] && code <= 0x10ffff &&
             !(code >= 0xd800 && code <= 0xdfff) && !(code >= 0x80 && code <= 0x9f);
        if (!ok) {
            hex(byte);
            ++i;
            continue;
        }
        if (IsBidiControl(code)) {
            // Well-formed, but it would turn the rest of the line around on a terminal:
            // every byte of it is shown.
            for (std::size_t k = 0; k < length; ++k)
                hex(static_cast<unsigned char>(text[i + k]));
            i += length;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
}

} // namespace

std::string EscapeText(std::string_view text, bool escapeBackslash) {
    std::string out;
    EscapeOnto(out, text, escapeBackslash, HighBytes::Utf8);
    return out;
}

void AppendEscapedText(std::string& to, std::string_view text, bool escapeBackslash) {
    EscapeOnto(to, text, escapeBackslash, HighBytes::Utf8);
}

std::string EscapeLatin1Text(std::string_view text, bool escapeBackslash) {
    std::string out;
    EscapeOnto(out, text, escapeBackslash, HighBytes::Latin1);
    return out;
}

std::string EchoedText(std::string_view text, std::size_t characters) {
    std::size_t cut = 0;
    for (std::size_t count = 0; cut < text.size() && count < characters; ++count) {
        // One character: a byte, and the continuation bytes that follow it.
        ++cut;
        while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80)
            ++cut;
    }
    if (cut == text.size())
        return EscapeText(text);
    return EscapeText(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

} // namespace zd7240
