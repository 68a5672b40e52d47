// The program's command line: help and version in the program's language,
// mistakes named, and Qt's own options left to Qt.
#include <QSettings>

#include "ui/commandline.h"
#include "ui/language.h"
#include "ui_fixture.h"

namespace korvel::testing {
namespace {

class CommandLineTest : public ProgramTest {
protected:
    void TearDown() override {
        InstallLanguage("ru");
        ProgramTest::TearDown();
    }

    static CommandLine Read(QStringList arguments, bool final = true) {
        arguments.prepend(QStringLiteral("korvel"));
        return ReadCommandLine(arguments, final);
    }
};

TEST_F(CommandLineTest, HelpAndVersionEndTheProgramInItsLanguage) {
    struct Case {
        QStringList arguments;
        const char* language;
        const char* said;
    };
    const Case cases[] = {
        {{"--help", "--lang", "en"}, "en", "--lang <language>  Language of the windows: ru or en."},
        {{"--lang", "ru", "-h"}, "ru", "--lang <язык>  Язык окон: ru или en."},
        {{"--help-all", "--lang", "en"}, "en", "A saved game (.kvg or .pdn) to open at start."},
        {{"--lang", "xx", "--help", "--lang", "ru"}, "ru", "Язык окон"},
        {{"--version", "--lang", "ru"}, "ru", ""},
    };
    for (const bool final : {false, true})
        for (const Case& c : cases) {
            const CommandLine line = Read(c.arguments, final);
            const std::string shown = c.arguments.join(' ').toStdString();
            ASSERT_TRUE(line.exitCode.has_value()) << shown;
            EXPECT_EQ(*line.exitCode, 0) << shown;
            EXPECT_FALSE(line.toStandardError) << shown;
            EXPECT_TRUE(line.text.contains(QString::fromUtf8(c.said))) << shown << "\n" << line.text.toStdString();
            EXPECT_EQ(CurrentLanguage(), c.language) << shown;
        }
    EXPECT_EQ(Read({"--version"}).text,
              QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion() + '\n');
}

TEST_F(CommandLineTest, WithoutLangTheChosenOrTheSystemsLanguageSpeaks) {
    QSettings().setValue("language", "en");
    EXPECT_TRUE(Read({"--help"}).text.contains("Displays version information."));
    QSettings().setValue("language", "ru");
    EXPECT_TRUE(Read({"--help"}).text.contains(QString::fromUtf8("Язык окон")));
}

TEST_F(CommandLineTest, MistakesAreNamedOnStandardErrorWithStatusTwo) {
    struct Case {
        QStringList arguments;
        bool final;
        const char* said;
    };
    QSettings().setValue("language", "en");
    const Case cases[] = {
        {{"--lang", "xx"}, false, "korvel-tests: --lang takes ru or en, not \"xx\""},
        {{"--lang", "en", "--bogus"}, false, "bogus"},
        {{"--lang", "en", "-x"}, true, "'x'"},
        {{"--lang", "en", "a.kvg", "b.kvg"}, true, "give at most one game file"},
        // Counted before the window system, which needs a display, starts.
        {{"--lang", "en", "a.kvg", "b.kvg"}, false, "give at most one game file"},
        {{"--lang", "en", "-platform", "offscreen", "a.kvg", "-reverse", "b.kvg"}, false, "give at most one game file"},
    };
    for (const Case& c : cases) {
        const CommandLine line = Read(c.arguments, c.final);
        const std::string shown = c.arguments.join(' ').toStdString();
        ASSERT_TRUE(line.exitCode.has_value()) << shown;
        EXPECT_EQ(*line.exitCode, 2) << shown;
        EXPECT_TRUE(line.toStandardError) << shown;
        EXPECT_TRUE(line.text.contains(QString::fromUtf8(c.said))) << shown << ": " << line.text.toStdString();
    }
}

TEST_F(CommandLineTest, TheGameAndTheLanguageAreReadOnceQtTookItsOptions) {
    // Before Qt has taken them, its options and their values are no mistake.
    for (const QStringList& arguments :
         {QStringList{"-platform", "offscreen", "--lang", "en", "a.kvg"}, QStringList{"--style", "fusion", "-reverse"},
          QStringList{"-style=fusion", "a.kvg", "-qwindowtitle", "b.kvg", "-qmljsdebugger=port:1234"}})
        EXPECT_FALSE(Read(arguments, false).exitCode.has_value()) << arguments.join(' ').toStdString();

    const CommandLine line = Read({"--lang", "en", "a.kvg"});
    EXPECT_FALSE(line.exitCode.has_value());
    EXPECT_EQ(line.language, "en");
    EXPECT_EQ(CurrentLanguage(), "en");
    EXPECT_EQ(line.gameFile, "a.kvg");
    EXPECT_TRUE(Read({}).gameFile.isEmpty());
}

}  // namespace
}  // namespace korvel::testing
