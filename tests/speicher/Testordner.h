#pragma once
// Scratch space for the file tests: a fresh folder per test, removed afterwards, with small
// helpers to read and write whole files as bytes.

#include <string>
#include <vector>

using TBytes = std::vector<unsigned char>;

class TTestordner {
public:
    TTestordner();
    ~TTestordner();
    TTestordner(const TTestordner&) = delete;
    TTestordner& operator=(const TTestordner&) = delete;

    const std::string& pfad() const { return pfad_; }
    std::string pfad(const std::string& name) const { return pfad_ + "/" + name; }

    // Names in the folder, sorted; hidden ones included.
    std::vector<std::string> eintraege() const;

private:
    std::string pfad_;
};

TBytes DateiLesen(const std::string& pfad);
void DateiSchreiben(const std::string& pfad, const TBytes& bytes);
// Number of open file descriptors of this process.
int OffeneDeskriptoren();
