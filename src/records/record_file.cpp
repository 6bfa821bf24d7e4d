#include "records/record_file.h"

#include "records/rc4.h"
#include "text/gbk.h"

namespace helvord::records {

using namespace helvord::literals;

std::string recordFileName()
{
    return "开奖记录.Vyx"_gbk;
}

std::string recordBackupFileName()
{
    return "开奖记录.Vyx.bak"_gbk;
}

std::string defaultRecordPassword()
{
    return "松★竹★梅◆兰☆菊※荷№桂☆1987◇"_gbk;
}

std::string decryptRecordText(std::string_view fileBytes, std::string_view password)
{
    std::string plain = rc4(password, fileBytes);
    if (const auto zero = plain.find('\0'); zero != std::string::npos) {
        plain.resize(zero);
    }
    return plain;
}

DrawHistory splitRecordLines(std::string_view text)
{
    DrawHistory lines;
    // One allocation for the list: every line ends at a CR LF pair, except perhaps the last, so
    // the pairs plus one are at least the lines.
    std::size_t breaks = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2)) {
        ++breaks;
    }
    lines.reserve(breaks + 1);
    std::size_t start = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') {
            lines.emplace_back(text.substr(start, pos - start));
            pos += 2;
            start = pos;
        } else {
            pos += text::charLength(text, pos);
        }
    }
    if (start < text.size()) {
        lines.emplace_back(text.substr(start));
    }
    return lines;
}

DrawHistory parseDrawHistory(std::string_view fileBytes, std::string_view password)
{
    return splitRecordLines(decryptRecordText(fileBytes, password));
}

DrawHistory loadDrawHistory(shell::FileSystem& files, const std::string& path, std::string_view password)
{
    auto bytes = files.readAll(path);
    if (!bytes) {
        return {};
    }
    // Decrypted where it was read: a large history is not copied once more.
    rc4InPlace(password, *bytes);
    if (const auto zero = bytes->find('\0'); zero != std::string::npos) {
        bytes->resize(zero);
    }
    return splitRecordLines(*bytes);
}

} // namespace helvord::records
