#include "scriptwriter.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform.h"
#include "processguard.h"

// The writer's portable part: the buffers and the thread that writes them, the
// comparison with the old file, and the order of opening, finishing, placing and
// discarding. How a target is judged and opened, and how a finished file is put in
// place, are the system's halves (posix/scriptwriter.cpp, win/scriptwriter.cpp).

namespace zd7240 {

namespace platform {

namespace {

constexpr std::string_view kTempTag = ".zd7240-";
constexpr std::size_t kTempRandom = 6;
constexpr std::size_t kNameMax = 255;

bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

std::string TempPrefix(const std::string& base) {
    const std::size_t room = kNameMax - 1 - kTempTag.size() - kTempRandom - kTempSuffix.size();
    return "." + base.substr(0, room) + std::string(kTempTag);
}

bool IsOurTemporary(std::string_view name) {
    const std::size_t tail = kTempTag.size() + kTempRandom + kTempSuffix.size();
    if (name.size() < 1 + tail || name[0] != '.' || !name.ends_with(kTempSuffix))
        return false;
    const std::string_view tag = name.substr(name.size() - tail);
    if (!tag.starts_with(kTempTag))
        return false;
    for (const char c : tag.substr(kTempTag.size(), kTempRandom)) {
        if (!IsAlnum(c))
            return false;
    }
    return true;
}

std::string RandomTag() {
    static constexpr char kAlphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[kTempRandom];
    RandomBytes(bytes, sizeof bytes);
    std::string tag;
    for (const unsigned char b : bytes)
        tag += kAlphabet[b % (sizeof kAlphabet - 1)];
    return tag;
}

} // namespace platform

bool OldContent::Matches(const char* data, std::size_t size, std::uint64_t at,
                         std::vector<char>& scratch) const {
    if (at + size > this->size)
        return false;
    if (size == 0)
        return true; // (an empty vector may hold no memory to compare)
    if (scratch.size() < size)
        scratch.resize(size);
    std::size_t got = 0;
    while (got < size) {
        const std::ptrdiff_t n = platform::ReadAt(fd, scratch.data() + got, size - got, at + got);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return std::memcmp(scratch.data(), data, size) == 0;
}

int OldContent::CopyTo(int to, std::uint64_t length) const {
    return platform::CopyStart(fd, to, length);
}

// The buffers, the queue of filled ones and the thread that writes them, in order.
// The formatting side waits only when every buffer is queued; the thread sleeps only
// when none is. Each side wakes the other only when it sleeps, and only once half the
// buffers are ready for it: a sleep and a wake cost more than writing a buffer (each is
// a trip through the scheduler), so they are paid once per half of the buffers, and the
// thread writes the buffers that wait in one call.
class WriteBehind::Queue {
public:
    Queue(std::size_t bufferSize, std::size_t buffers)
        : bufferSize_(bufferSize), batch_(buffers / 2) {
        buffers_.resize(buffers);
        for (std::size_t i = 1; i < buffers; ++i)
            free_.push_back(i);
    }
    ~Queue() {
        if (!thread_.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        work_.notify_one();
        thread_.join();
    }

    char* Front(std::size_t atLeast, std::size_t* size) {
        Buffer& front = buffers_[front_];
        const std::size_t wanted = atLeast > bufferSize_ ? atLeast : bufferSize_;
        if (front.size < wanted) {
            front.data.reset(new char[wanted]);
            front.size = wanted;
        }
        *size = front.size;
        return front.data.get();
    }

    int Submit(int fd, std::size_t used, OldContent* old) {
        if (!thread_.joinable())
            Start();
        std::unique_lock<std::mutex> lock(mutex_);
        filled_.push_back({front_, fd, used, old, old ? old->offset : 0});
        if (writerSleeps_ && filled_.size() >= batch_)
            work_.notify_one();
        if (free_.empty()) {
            formatterSleeps_ = true;
            room_.wait(lock, [this] { return free_.size() >= batch_; });
            formatterSleeps_ = false;
        }
        front_ = free_.front();
        free_.pop_front();
        return error_;
    }

    int Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!filled_.empty() || writing_) {
            formatterSleeps_ = draining_ = true;
            if (writerSleeps_)
                work_.notify_one();
            room_.wait(lock, [this] { return filled_.empty() && !writing_; });
            formatterSleeps_ = draining_ = false;
        }
        return std::exchange(error_, 0);
    }

    // Only called once Submit has started the thread. The descriptor is closed with the
    // next buffers written, or when the thread ends.
    void CloseLater(int fd) {
        std::lock_guard<std::mutex> lock(mutex_);
        filled_.push_back({kClose, fd, 0, nullptr, 0});
    }

private:
    static constexpr std::size_t kClose = static_cast<std::size_t>(-1);
    struct Task {
        std::size_t buffer; // kClose: close fd
        int fd;
        std::size_t size;
        OldContent* old;         // compared with the bytes, when given
        std::uint64_t oldOffset; // where the bytes go in the file
    };

    // The thread takes no interrupt: they go to the formatting side, so an interrupt
    // handler never runs while that side goes on registering or renaming temporaries
    // (processguard.h).
    void Start() {
        thread_ = platform::StartQuietThread([this] { Run(); });
    }

    // A buffer written as it is, without a comparison to make first.
    static bool Plain(const Task& task) {
        return task.buffer != kClose &&
               (!task.old || !task.old->same.load(std::memory_order_relaxed));
    }

    // Writes one task's buffer, comparing it with the old file first while the new
    // bytes are still the old file's; an errno, or 0.
    int WriteTask(const Task& task) {
        const char* data = buffers_[task.buffer].data.get();
        // While the new bytes are the old file's, nothing is written: an unchanged file
        // costs a read. At the first difference the equal part is copied from the old
        // file, and writing goes on as usual.
        if (task.old && task.old->same.load(std::memory_order_relaxed)) {
            if (task.old->Matches(data, task.size, task.oldOffset, scratch_))
                return 0;
            task.old->same.store(false, std::memory_order_relaxed);
            if (const int error = task.old->CopyTo(task.fd, task.oldOffset))
                return error;
        }
        return platform::WriteAll(task.fd, data, task.size);
    }

    // Writes the buffers of `tasks` (plain ones, all to one descriptor) in as few calls
    // as the system takes; an errno, or 0.
    int WriteTasks(const std::vector<Task>& tasks) {
        pieces_.clear();
        for (const Task& task : tasks)
            pieces_.push_back({buffers_[task.buffer].data.get(), task.size});
        return platform::WritePieces(tasks[0].fd, pieces_.data(), pieces_.size());
    }

    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        std::vector<Task> batch;
        for (;;) {
            if (filled_.empty() ||
                (filled_.size() < batch_ && !draining_ && !stop_ && !formatterSleeps_)) {
                writerSleeps_ = true;
                work_.wait(lock, [this] {
                    return filled_.size() >= batch_ || (!filled_.empty() && draining_) || stop_;
                });
                writerSleeps_ = false;
                if (filled_.empty())
                    return;
            }
            // The buffers waiting for the same descriptor go in one call; a buffer to
            // compare with the old file, or a descriptor to close, goes alone.
            batch.clear();
            batch.push_back(filled_.front());
            filled_.pop_front();
            if (Plain(batch[0])) {
                while (!filled_.empty() && Plain(filled_.front()) &&
                       filled_.front().fd == batch[0].fd) {
                    batch.push_back(filled_.front());
                    filled_.pop_front();
                }
            }
            writing_ = true;
            // After a failure the rest of that file is dropped, not written.
            const bool skip = error_ != 0;
            lock.unlock();
            int error = 0;
            if (batch[0].buffer == kClose)
                platform::CloseFile(batch[0].fd);
            else if (!skip)
                error = batch.size() == 1 ? WriteTask(batch[0]) : WriteTasks(batch);
            lock.lock();
            if (error != 0 && error_ == 0)
                error_ = error;
            writing_ = false;
            for (const Task& task : batch) {
                if (task.buffer != kClose)
                    free_.push_back(task.buffer);
            }
            if (formatterSleeps_ &&
                (draining_ ? filled_.empty() : free_.size() >= batch_ || filled_.empty()))
                room_.notify_one();
        }
    }

    const std::size_t bufferSize_;
    const std::size_t batch_; // buffers ready before a sleeping side is woken
    std::vector<Buffer> buffers_;
    std::vector<platform::Piece> pieces_; // the batch being written, on the thread
    std::vector<char> scratch_;           // the old bytes being compared, on the thread
    std::size_t front_ = 0;               // being filled
    std::mutex mutex_;
    std::condition_variable work_; // the thread waits for a filled buffer
    std::condition_variable room_; // the formatting side waits for a free one
    std::deque<Task> filled_;
    std::deque<std::size_t> free_;
    bool writing_ = false;
    bool writerSleeps_ = false;
    bool formatterSleeps_ = false;
    bool draining_ = false; // the formatting side waits for every buffer
    bool stop_ = false;
    int error_ = 0;
    std::thread thread_; // started by the first Submit
};

WriteBehind::WriteBehind(std::size_t bufferSize, std::size_t buffers)
    : queue_(std::make_unique<Queue>(bufferSize < 4096 ? 4096 : bufferSize,
                                     buffers < 2 ? 2 : buffers)) {}

WriteBehind::~WriteBehind() = default;

char* WriteBehind::Front(std::size_t atLeast, std::size_t* size) {
    return queue_->Front(atLeast, size);
}

int WriteBehind::Submit(int fd, std::size_t used, OldContent* old) {
    return queue_->Submit(fd, used, old);
}

int WriteBehind::Wait() {
    return queue_->Wait();
}

void WriteBehind::CloseLater(int fd) {
    queue_->CloseLater(fd);
}

std::string DescribeFileError(FileError::Kind kind, const std::string& path, int error) {
    const char* verb = kind == FileError::Kind::Create ? "Cannot create file" : "Cannot write file";
    return std::string(verb) + " \"" + path + "\". " + std::strerror(error);
}

ScriptWriter::ScriptWriter(const std::string& path, std::size_t bufferSize)
    : ownBehind_(std::make_unique<WriteBehind>(bufferSize)), behind_(ownBehind_.get()),
      path_(path) {
    Open(path);
}

ScriptWriter::ScriptWriter(const std::string& path, WriteBehind& behind)
    : behind_(&behind), path_(path) {
    Open(path);
}
ScriptWriter::ScriptWriter(int fd, const std::string& name, std::size_t bufferSize)
    : ownBehind_(std::make_unique<WriteBehind>(bufferSize)), behind_(ownBehind_.get()), path_(name),
      target_(name), fd_(fd), ownsFd_(false) {}

ScriptWriter::ScriptWriter(int fd, const std::string& name, WriteBehind& behind)
    : behind_(&behind), path_(name), target_(name), fd_(fd), ownsFd_(false) {}

ScriptWriter::~ScriptWriter() {
    if (!done_)
        Discard();
}

void ScriptWriter::Write(std::string_view text) {
    char* p = Reserve(text.size());
    std::memcpy(p, text.data(), text.size());
    Advance(text.size());
}

void ScriptWriter::MakeRoom(std::size_t n) {
    Handoff();
    data_ = behind_->Front(n, &capacity_);
}

void ScriptWriter::Handoff() {
    if (used_ == 0)
        return;
    // Handed over while the file may still equal the old one; the thread decides.
    OldContent* old = nullptr;
    if (old_ && old_->same.load(std::memory_order_relaxed)) {
        old_->offset = flushed_;
        old = old_.get();
    }
    const int error = behind_->Submit(fd_, used_, old);
    submitted_ = true;
    flushed_ += used_;
    used_ = 0;
    data_ = nullptr; // now the background thread's; the next Reserve takes another
    capacity_ = 0;
    if (error != 0)
        Fail(FileError::Kind::Write, path_, error);
}

void ScriptWriter::Drain() {
    if (!submitted_) {
        // All of it fits one buffer: compared and written here, without waking the
        // thread; a file whose bytes are the old file's is not written at all.
        if (old_) {
            std::vector<char> scratch;
            if (used_ == old_->size && old_->Matches(data_, used_, 0, scratch)) {
                flushed_ += used_;
                used_ = 0;
                unchanged_ = true;
                return;
            }
            old_->same.store(false, std::memory_order_relaxed);
        }
        if (const int error = platform::WriteAll(fd_, data_, used_))
            Fail(FileError::Kind::Write, path_, error);
        flushed_ += used_;
        used_ = 0;
        return;
    }
    Handoff();
    submitted_ = false;
    if (const int error = behind_->Wait())
        Fail(FileError::Kind::Write, path_, error);
}

void ScriptWriter::Commit() {
    Finish();
    Place();
}

void ScriptWriter::Finish() {
    if (done_ || finished_)
        return;
    background_ = submitted_;
    Drain();
    if (tempPath_.empty() && !unnamed_) {
        // Written into the target itself: nothing is left to put in place.
        const int fd = fd_;
        fd_ = -1;
        done_ = true;
        if (ownsFd_)
            if (const int error = platform::CloseFile(fd))
                Fail(FileError::Kind::Write, path_, error);
        return;
    }
    if (old_) {
        const bool same = old_->same.load(std::memory_order_relaxed);
        unchanged_ = unchanged_ || (same && bytesWritten() == old_->size);
        // Shorter than the old file but equal so far: the bytes held back until now
        // are copied from it.
        if (same && !unchanged_)
            if (const int error = old_->CopyTo(fd_, bytesWritten()))
                Fail(FileError::Kind::Write, path_, error);
        DropOld();
    }
    if (unchanged_) {
        // Nothing to put in place: the new file is let go of at once.
        DropTemporary();
        finished_ = true;
        return;
    }
    if (const int error = platform::SyncFile(fd_))
        Fail(FileError::Kind::Write, path_, error);
    finished_ = true;
}

void ScriptWriter::DropOld() {
    if (old_) {
        platform::CloseFile(old_->fd);
        old_.reset();
    }
}

void ScriptWriter::DropTemporary() {
    if (fd_ >= 0) {
        platform::CloseFile(fd_);
        fd_ = -1;
    }
    unnamed_ = false;
    if (!tempPath_.empty()) {
        platform::RemoveFile(tempPath_);
        ForgetTemporary(tempSlot_);
        tempSlot_ = -1;
        tempPath_.clear();
    }
}

void ScriptWriter::Discard() {
    if (submitted_) {
        behind_->Wait(); // lets a write under way finish before the descriptor closes
        submitted_ = false;
    }
    DropOld();
    if (fd_ >= 0) {
        if (ownsFd_)
            platform::CloseFile(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        platform::RemoveFile(tempPath_);
        ForgetTemporary(tempSlot_);
        tempSlot_ = -1;
        tempPath_.clear();
    }
    used_ = 0;
    done_ = true;
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
    ScriptWriter writer(path);
    writer.Write(bytes);
    writer.Commit();
}

void ScriptWriter::Fail(FileError::Kind kind, const std::string& what, int error) {
    Discard();
    throw FileError(kind, DescribeFileError(kind, what, error), error);
}

} // namespace zd7240
