#pragma once
// The statistics counter's class words: the 115 words of its class-word buttons ("鼠", "红单",
// "3余0" ...), each with the numbers it stands for. In the overall number count a class word in
// the input is replaced by its number text (" 05 17 29 41 "), so that it counts as one occurrence
// of each of its numbers. The rows are applied in table order, and a longer word stands before a
// shorter word it contains ("红单" before "红", "11合" before "1合").

#include "model/attribute_catalogue.h"
#include "model/ball_number.h"

#include <cstddef>
#include <string>
#include <vector>

namespace helvord::stats {

struct ClassWordRow {
    std::string word; // GBK
    NumberSet numbers;
    std::string numberText; // " 01 13 25 37 49 ": a blank, then each number and a blank
};

class ClassWordTable {
public:
    // Rows in the given order; each row's number text is written from its numbers.
    explicit ClassWordTable(std::vector<ClassWordRow> rows);

    const std::vector<ClassWordRow>& rows() const { return rows_; }
    std::size_t size() const { return rows_.size(); }
    const ClassWordRow& operator[](std::size_t row) const { return rows_[row]; }

private:
    std::vector<ClassWordRow> rows_;
};

// " 01 13 25 37 49 ": one blank, then each number ascending as two digits followed by one blank.
std::string numberText(const NumberSet& numbers);

// The 115 class words in row order (GBK), the captions of the class-word buttons.
const std::vector<std::string>& classWords();

// The class-word table of the catalogue: every word of classWords() with the numbers of the class
// whose statistics token it is. A word without such a class is a programming error
// (std::logic_error).
ClassWordTable makeClassWordTable(const AttributeCatalogue& catalogue);

// The table of the built-in catalogue, built once.
const ClassWordTable& classWordTable();

} // namespace helvord::stats
