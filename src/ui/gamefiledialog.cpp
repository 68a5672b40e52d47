#include "ui/gamefiledialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace korvel {

namespace {

bool NativeDialogs = true;

}  // namespace

void UseNativeFileDialogs(bool native) { NativeDialogs = native; }

QString AskGameFileName(QWidget* parent, bool forSaving, QString& folder) {
    const QString kvgFilter = QCoreApplication::translate("GameFileDialog", "Партии Korvel (*.kvg)");
    const QString pdnFilter = QCoreApplication::translate("GameFileDialog", "PDN (*.pdn)");
    QFileDialog dialog(parent,
                       forSaving ? QCoreApplication::translate("GameFileDialog", "Сохранить")
                                 : QCoreApplication::translate("GameFileDialog", "Открыть"),
                       folder);
    dialog.setObjectName(forSaving ? "SaveDialog" : "OpenDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog, !NativeDialogs);
    // The window asks itself what to do with a file that exists: a PDN file
    // may take one more game.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters;
    if (forSaving)
        filters << kvgFilter << pdnFilter;
    else
        filters << QCoreApplication::translate("GameFileDialog", "Партии Korvel и PDN (*.kvg *.pdn)") << kvgFilter
                << pdnFilter << QCoreApplication::translate("GameFileDialog", "Все файлы (*)");
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};

    QString path = dialog.selectedFiles().constFirst();
    if (forSaving) {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix != "kvg" && suffix != "pdn") path += dialog.selectedNameFilter() == pdnFilter ? ".pdn" : ".kvg";
    }
    folder = QFileInfo(path).absolutePath();
    return path;
}

}  // namespace korvel
