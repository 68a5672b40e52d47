// The file dialogs for saving and opening games.
#pragma once

#include <QString>

class QWidget;

namespace korvel {

// Asks for a game file's name, starting in folder, which then becomes the
// folder of the name chosen. Empty when the dialog was cancelled. A name
// to save under without a game suffix gets the one of the chosen type.
QString AskGameFileName(QWidget* parent, bool forSaving, QString& folder);

// The desktop's own file dialogs (the default), or Qt's, which look the same
// everywhere and can be driven by tests.
void UseNativeFileDialogs(bool native);

}  // namespace korvel
