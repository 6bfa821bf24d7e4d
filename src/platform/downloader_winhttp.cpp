#include "platform/file_retry_windows.h"
#include "platform/stall_watch.h"
#include "platform/transfer.h"
#include "platform/utf16_windows.h"
#include "platform/winhttp_get.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace helvord::platform {
namespace {

// A security descriptor for a file that only its owner may open: a protected list (nothing
// inherited from the folder) with one entry granting the process's user full access. On a
// volume without access lists (FAT) the system ignores it.
class OwnerOnly {
public:
    OwnerOnly()
    {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
            return;
        }
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        user_.resize(size);
        const bool known = size > 0 && GetTokenInformation(token, TokenUser, user_.data(), size, &size);
        CloseHandle(token);
        if (!known) {
            return;
        }
        PSID sid = reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid;
        acl_.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid));
        auto* acl = reinterpret_cast<ACL*>(acl_.data());
        ok_ = InitializeAcl(acl, static_cast<DWORD>(acl_.size()), ACL_REVISION)
           && AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, sid)
           && InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION)
           && SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE)
           && SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
        attributes_.nLength = sizeof attributes_;
        attributes_.lpSecurityDescriptor = &descriptor_;
        attributes_.bInheritHandle = FALSE;
    }
    OwnerOnly(const OwnerOnly&) = delete;
    OwnerOnly& operator=(const OwnerOnly&) = delete;

    SECURITY_ATTRIBUTES* attributes() { return ok_ ? &attributes_ : nullptr; }

private:
    std::vector<unsigned char> user_;
    std::vector<unsigned char> acl_;
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
    bool ok_ = false;
};

class FileHandler final : public winhttp::GetHandler {
public:
    FileHandler(HANDLE file, const BackgroundDownloader::Limits& limits, const std::atomic<bool>& stop,
                std::atomic<std::uint64_t>& done, const BackgroundDownloader::Notify& notify)
        : file_(file), limits_(limits), stop_(stop), done_(done), notify_(notify),
          watch_{limits.stallTime, limits.stallBytesPerSecond, {}}
    {
    }

    bool writeFailed() const { return writeFailed_; }

    bool keepGoing(std::uint64_t bodyBytes) override
    {
        return !stop_.load() && !watch_.stalled(static_cast<std::int64_t>(bodyBytes));
    }
    Step answer(std::int64_t length) override
    {
        length_ = length;
        // A file announced as too large is refused before any of it is read.
        return length >= 0 && static_cast<std::uint64_t>(length) > limits_.maxBytes ? Step::giveUp : Step::readBody;
    }
    bool body(const char* data, std::size_t size) override
    {
        if (!sizeReported_ && size > 0) {
            // The first bytes of the body: the answer that is really downloaded (after any
            // redirect) has arrived, and its announced length is the total.
            sizeReported_ = true;
            if (length_ >= 0) {
                notify_(BackgroundDownloader::kTotalSizeEvent, static_cast<double>(length_));
            }
        }
        if (size > limits_.maxBytes - done_.load()) {
            return false;
        }
        std::size_t written = 0;
        while (written < size) {
            DWORD put = 0;
            const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size - written, 1U << 20));
            if (!WriteFile(file_, data + written, piece, &put, nullptr) || put == 0) {
                writeFailed_ = true;
                return false;
            }
            written += put;
            done_.fetch_add(put);
        }
        return true;
    }

private:
    HANDLE file_;
    const BackgroundDownloader::Limits& limits_;
    const std::atomic<bool>& stop_;
    std::atomic<std::uint64_t>& done_;
    const BackgroundDownloader::Notify& notify_;
    StallWatch watch_;
    std::int64_t length_ = -1;
    bool sizeReported_ = false;
    bool writeFailed_ = false;
};

class MemoryHandler final : public winhttp::GetHandler {
public:
    MemoryHandler(std::string& body, std::size_t limit, const std::atomic<bool>& stop)
        : body_(body), limit_(limit), stop_(stop)
    {
    }

    bool keepGoing(std::uint64_t) override { return !stop_.load(); }
    Step answer(std::int64_t length) override
    {
        return length >= 0 && static_cast<std::uint64_t>(length) > limit_ ? Step::giveUp : Step::readBody;
    }
    bool body(const char* data, std::size_t size) override
    {
        if (size > limit_ - body_.size()) {
            return false;
        }
        body_.append(data, size);
        return true;
    }

private:
    std::string& body_;
    std::size_t limit_;
    const std::atomic<bool>& stop_;
};

} // namespace

namespace transfer {

bool ready()
{
    return true; // WinHTTP needs no set-up of its own
}

double download(const std::string& url, const std::string& destination, const BackgroundDownloader::Limits& limits,
                const std::atomic<bool>& stop, std::atomic<std::uint64_t>& done,
                const BackgroundDownloader::Notify& notify)
{
    // Always a new file of this task, never one that was there: an old file (or a link placed
    // under its name) is removed first, and the new one is created exclusively. A file another
    // program holds open cannot be removed (or stays until it lets go), so the new one cannot be
    // created: tried again while that may be a moment's hold (a scanner looking at the last
    // download), then not written.
    const std::wstring path = toWide(destination);
    if (path.empty()) {
        return BackgroundDownloader::kEndedNotWritten;
    }
    OwnerOnly ownerOnly;
    if (ownerOnly.attributes() == nullptr) {
        return BackgroundDownloader::kEndedNotWritten;
    }
    HANDLE file = INVALID_HANDLE_VALUE;
    retryWhileHeld([&] {
        if (stop.load()) {
            return DWORD{ERROR_CANCELLED}; // no more tries once the task is stopped
        }
        const DWORD removeError = DeleteFileW(path.c_str()) ? DWORD{ERROR_SUCCESS} : GetLastError();
        file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, ownerOnly.attributes(), CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            return DWORD{ERROR_SUCCESS};
        }
        const DWORD createError = GetLastError();
        // The old file still there: why it could not be removed is the reason.
        return createError == ERROR_FILE_EXISTS || createError == ERROR_ALREADY_EXISTS ? removeError : createError;
    });
    if (file == INVALID_HANDLE_VALUE) {
        return BackgroundDownloader::kEndedNotWritten;
    }
    FileHandler handler(file, limits, stop, done, notify);
    winhttp::GetOptions options;
    options.connectTimeout = limits.connectTimeout;
    // The stall watch ends a silent transfer; WinHTTP's own wait for a piece is longer still.
    options.receiveTimeout = limits.stallTime + std::chrono::seconds(10);
    const bool whole = winhttp::get(url, options, handler) == winhttp::Ending::whole;
    bool written = !handler.writeFailed();
    // The file is closed (and its data handed to the system) before the end is told.
    written = FlushFileBuffers(file) && written;
    written = CloseHandle(file) && written;
    return !written ? BackgroundDownloader::kEndedNotWritten
         : whole    ? BackgroundDownloader::kEndedWhole
                    : BackgroundDownloader::kEndedFailed;
}

std::string read(const std::string& url, const BackgroundRead::Limits& limits, const std::atomic<bool>& stop)
{
    std::string body;
    MemoryHandler handler(body, limits.maxBytes, stop);
    winhttp::GetOptions options;
    options.connectTimeout = limits.connectTimeout;
    options.totalTimeout = limits.totalTimeout;
    options.receiveTimeout = limits.totalTimeout;
    if (winhttp::get(url, options, handler) != winhttp::Ending::whole) {
        body.clear();
    }
    return body;
}

} // namespace transfer
} // namespace helvord::platform
