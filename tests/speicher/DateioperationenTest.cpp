#include "Dateioperationen.h"
#include "SpeicherTest.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using TNamen = std::vector<std::string>;

// Runs in the test folder as the working directory.
class DateioperationenTest : public SpeicherTest {
protected:
    void SetUp() override {
        SpeicherTest::SetUp();
        vorher_ = fs::current_path();
        fs::current_path(ordner.pfad());
    }
    void TearDown() override {
        DateioperationenBeenden();
        fs::current_path(vorher_);
        SpeicherTest::TearDown();
    }

    // Whether some descriptor of this process is open on `pfad`.
    static bool OffenImProzess(const std::string& pfad) {
        const fs::path ziel = fs::canonical(pfad);
        for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
            std::error_code fehler;
            if (fs::read_symlink(e.path(), fehler) == ziel) {
                return true;
            }
        }
        return false;
    }

private:
    fs::path vorher_;
};

TEST_F(DateioperationenTest, PersonTmpWirdAngelegtOffenGehaltenUndBleibtLeerLiegen) {
    DateiSchreiben(ordner.pfad("Person.tmp"), TBytes(500, 'x'));
    ASSERT_TRUE(DateioperationenStarten());
    EXPECT_TRUE(rekorder.meldungen().empty());
    EXPECT_TRUE(TempDatei.Offen());
    EXPECT_TRUE(DateiLesen(ordner.pfad("Person.tmp")).empty()) << "auf null Bytes gekürzt";
    EXPECT_TRUE(OffenImProzess(ordner.pfad("Person.tmp")));

    DateioperationenBeenden();
    EXPECT_FALSE(TempDatei.Offen());
    EXPECT_FALSE(OffenImProzess(ordner.pfad("Person.tmp")));
    EXPECT_EQ(ordner.eintraege(), TNamen{"Person.tmp"});
    EXPECT_TRUE(DateiLesen(ordner.pfad("Person.tmp")).empty());
}

TEST_F(DateioperationenTest, OhnePersonTmpSchwererAusnahmefehler) {
    ASSERT_EQ(::mkdir(ordner.pfad("Person.tmp").c_str(), 0755), 0);
    EXPECT_FALSE(DateioperationenStarten());
    EXPECT_EQ(rekorder.meldungen(), TNamen{"Schwerer Ausnahmefehler!"});
    EXPECT_FALSE(TempDatei.Offen());
}

// The real program's start without "Person.tmp" puts up its message box, which only a test in a
// real X window can answer: tests/e2e/Ausnahmefehler.sh.

} // namespace
