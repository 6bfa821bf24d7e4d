#include "stats/text_preparation.h"

#include "stats/class_word_matcher.h"
#include "text/gbk.h"

namespace helvord::stats {

void foldCharacters(std::string& text, const FoldingTable& folding)
{
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (text::isLeadByte(lead) && i + 1 < n) {
            const std::uint16_t to = folding.fold(lead, static_cast<unsigned char>(text[i + 1]));
            text[i] = static_cast<char>(to >> 8);
            text[i + 1] = static_cast<char>(to & 0xFF);
            i += 2;
        } else {
            i += 1;
        }
    }
}

std::string toHalfWidth(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (!text::isLeadByte(lead) || i + 1 >= n) {
            out += text[i];
            i += 1;
            continue;
        }
        const auto trail = static_cast<unsigned char>(text[i + 1]);
        if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
            out += static_cast<char>(trail - 0x80);
        } else if (lead == 0xA1 && trail == 0xA1) {
            out += ' ';
        } else if (lead == 0xA1 && trail == 0xAB) {
            out += '~';
        } else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF)) {
            out += '*';
        } else {
            out += text[i];
            out += text[i + 1];
        }
        i += 2;
    }
    return out;
}

std::string expandClassWords(std::string_view text, const ClassWordTable& table)
{
    const ClassWordMatcher matcher(table);
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    std::size_t last = 0;
    matcher.forEachReplaced(text, [&](const WordHit& hit) {
        out.append(text.substr(last, hit.pos - last));
        out.append(table[hit.row].numberText);
        last = hit.pos + hit.length;
    });
    out.append(text.substr(last));
    return out;
}

std::string prepareWorkingText(std::string_view raw, bool filter, bool halfWidth, bool expand,
                               const FoldingTable& folding, const ClassWordTable& table)
{
    std::string working;
    working.reserve(raw.size() + 4);
    working.append(raw);
    working.append("\r\n\r\n");
    if (filter) {
        removeBracketedSpans(working);
    }
    foldCharacters(working, folding);
    if (halfWidth) {
        working = toHalfWidth(working);
    }
    if (expand) {
        working = expandClassWords(working, table);
    }
    return working;
}

} // namespace helvord::stats
