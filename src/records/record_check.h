#pragma once
// Whether downloaded bytes are a record file. The record update writes a download to disk only
// when it passes this check, so an error page, a login page of a captive portal or garbage never
// replaces the draw history.

#include <string_view>

namespace helvord::records {

// A line that a record file of the maker holds: digits at bytes 1-7 (year and period) and 9-16
// (date), the six flat numbers at bytes 18, 21, 24, 27, 30 and 33 and the special number at
// bytes 36-37 each written with two digits 01..49, a zodiac name at bytes 39-40 and an element
// name as the line's last two bytes. Separator bytes are not looked at.
bool isWellFormedRecordLine(std::string_view line);

// The whole body is not empty and not exactly 1308 bytes long (a length the record update has
// always refused), and its decryption under password splits into at least one line, every one
// of them well formed.
bool isRecordFileBody(std::string_view body, std::string_view password);

} // namespace helvord::records
