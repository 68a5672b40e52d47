#include "ui/gamefiledialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace korvel {

namespace {

constexpr const char* KvgFilter = "Korvel games (*.kvg)";
constexpr const char* PdnFilter = "PDN (*.pdn)";
constexpr const char* AnyGameFilter = "Korvel games and PDN (*.kvg *.pdn)";
constexpr const char* AnyFileFilter = "All files (*)";

}  // namespace

QString AskGameFileName(QWidget* parent, bool forSaving, QString& folder) {
    QFileDialog dialog(parent, QString::fromUtf8(forSaving ? "Сохранить" : "Открыть"), folder);
    dialog.setObjectName(forSaving ? "SaveDialog" : "OpenDialog");
    // Qt's own dialog looks the same everywhere and can be driven by tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters;
    if (forSaving)
        filters << KvgFilter << PdnFilter;
    else
        filters << AnyGameFilter << KvgFilter << PdnFilter << AnyFileFilter;
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};

    QString path = dialog.selectedFiles().constFirst();
    if (forSaving) {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix != "kvg" && suffix != "pdn")
            path += dialog.selectedNameFilter() == QLatin1String(PdnFilter) ? ".pdn" : ".kvg";
    }
    folder = QFileInfo(path).absolutePath();
    return path;
}

}  // namespace korvel
