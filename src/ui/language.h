// The language of the windows: Russian or English.
//
// The program's texts are written in Russian; English comes from the
// translation built into the program. Qt's own dialogs follow the same
// choice through Qt's translations, where the system has them.
#pragma once

#include <QString>
#include <QStringList>

namespace korvel {

// Language codes the program speaks, Russian first.
QStringList AvailableLanguages();
// A language's name in that language ("Русский", "English").
QString LanguageName(const QString& code);
// The language of the system's locale: Russian for ru*, else English.
QString SystemLanguage();
// The language chosen earlier in the menu, else the system's.
QString PreferredLanguage();
QString CurrentLanguage();
// Puts a language in force for every window (unknown codes count as
// English), and for the numbers they show; windows retranslate on the
// change.
void InstallLanguage(const QString& code);
// Puts the language in force and remembers it for the next start.
void ChooseLanguage(const QString& code);

}  // namespace korvel
