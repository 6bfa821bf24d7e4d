// encrypt_record_file PLAIN OUT: writes the plaintext draw history PLAIN (GBK, CR LF) as a record
// file encrypted with the record password, so command-line tests can keep their record files as
// readable text.

#include "records/rc4.h"
#include "records/record_file.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: encrypt_record_file PLAIN OUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in.is_open()) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string plain((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cipher = helvord::records::rc4(helvord::records::defaultRecordPassword(), plain);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(cipher.data(), static_cast<std::streamsize>(cipher.size()));
    out.close();
    if (!out) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
