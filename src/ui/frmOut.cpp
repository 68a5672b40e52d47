#include "ui/frmOut.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>
#include <QTableWidget>

#include "ui/platform.h"

namespace korvel {

TForm2* Form2 = nullptr;

namespace {

constexpr int ClientWidth = 739;
constexpr int ClientHeight = 113;
constexpr int ScreenLeft = 0;
constexpr int ScreenTop = 456;
constexpr int GridColumns = 6;
constexpr int SecondsColumn = 1;
constexpr int LineColumn = 5;
// Where a seconds cell keeps its figure, to be shown anew in another language.
constexpr int SecondsRole = Qt::UserRole;
constexpr int GridRowHeight = 16;
constexpr int ColumnWidths[GridColumns] = {64, 64, 64, 64, 64, 386};
constexpr int WindowGap = 8;
constexpr const char* GeometryKey = "output/geometry";

// The seconds of a report row in the numbers of the program's language.
QString SecondsText(const QTableWidgetItem& item) {
    bool isNumber = false;
    const double seconds = item.data(SecondsRole).toDouble(&isNumber);
    if (!isNumber) return item.text();
    QLocale language;
    language.setNumberOptions(QLocale::OmitGroupSeparator);
    return language.toString(seconds, 'f', QLocale::FloatingPointShortest);
}

// The window's frame at the first place that keeps it clear of the main
// window and on the screen: right of it, below it, left of it, above it.
// On a screen too small for any of these it goes right of the board, over
// the move list and the buttons but never over the board.
QRect FreePlace(const QRect& frame, const QRect& main, const QRect& board, const QRect& screen) {
    const QPoint places[] = {
        {main.right() + 1 + WindowGap, main.top()},
        {main.left(), main.bottom() + 1 + WindowGap},
        {main.left() - WindowGap - frame.width(), main.top()},
        {main.left(), main.top() - WindowGap - frame.height()},
    };
    for (const QPoint& place : places) {
        const QRect moved(place, frame.size());
        if (screen.contains(moved)) return moved;
    }
    QRect beside(QPoint(board.right() + 1 + WindowGap, board.top()), frame.size());
    if (beside.bottom() > screen.bottom()) beside.moveBottom(screen.bottom());
    return beside;
}

}  // namespace

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName("Form2");
    setFont(PlatformFont("Tahoma", 11));
    resize(ClientWidth, ClientHeight);
    setMinimumSize(ClientWidth / 2, ClientHeight / 2);
    move(ScreenLeft, ScreenTop);

    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName("StringGrid1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 2, 0);
    layout->addWidget(StringGrid1);
    StringGrid1->setColumnCount(GridColumns);
    StringGrid1->setRowCount(2);
    // The header is row 0 of the grid itself, as in a string grid with one
    // fixed row, so the row count tells header and lines together.
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(GridRowHeight);
    StringGrid1->verticalHeader()->setMinimumSectionSize(GridRowHeight);
    for (int c = 0; c < GridColumns; ++c) StringGrid1->setColumnWidth(c, ColumnWidths[c]);
    // The best line takes whatever width the window is given.
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setWordWrap(false);
    FormCreate();
}

void TForm2::SetCell(int column, int row, const QString& text) {
    QTableWidgetItem* item = StringGrid1->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        StringGrid1->setItem(row, column, item);
    }
    item->setText(text);
}

void TForm2::FormCreate() {
    for (int c = 0; c < GridColumns; ++c) SetCell(c, 0, QString());
    RetranslateUi();
    for (int c = 0; c < GridColumns; ++c) {
        QTableWidgetItem* header = StringGrid1->item(0, c);
        header->setFlags(Qt::ItemIsEnabled);
        header->setBackground(palette().button());
    }
}

void TForm2::RetranslateUi() {
    setWindowTitle(tr("Расчёт"));
    const QString headers[GridColumns] = {tr("Глубина"),  tr("Время"),  tr("Позиции"),
                                          tr("Скорость"), tr("Оценка"), tr("Лучшый вариант")};
    for (int c = 0; c < GridColumns; ++c) StringGrid1->item(0, c)->setText(headers[c]);
    for (int r = 1; r < StringGrid1->rowCount(); ++r)
        if (QTableWidgetItem* seconds = StringGrid1->item(r, SecondsColumn))
            seconds->setText(SecondsText(*seconds));
}

void TForm2::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    QWidget::changeEvent(event);
}

void TForm2::ShowBeside(const QWidget* main, const QRect& board) {
    if (!placed_) {
        placed_ = true;
        const QRect saved = QSettings().value(GeometryKey).toRect();
        if (saved.isValid() && QGuiApplication::screenAt(saved.center()) != nullptr) {
            setGeometry(saved);
        } else {
            const QScreen* screen = main->screen();
            const QRect frame = frameGeometry();
            // The frame's size is known for sure only once the window was
            // shown; the title bar is estimated until then.
            const int titleBar = isVisible() ? 0 : main->frameGeometry().height() - main->height();
            const QRect wanted =
                FreePlace(frame.adjusted(0, 0, 0, titleBar), main->frameGeometry(), board,
                          screen != nullptr ? screen->availableGeometry() : QRect());
            move(wanted.topLeft());
        }
    }
    show();
}

void TForm2::SaveGeometry() const {
    // A window never shown in this run keeps the place it had before.
    if (placed_) QSettings().setValue(GeometryKey, geometry());
}

void TForm2::ResetGrid() {
    StringGrid1->setRowCount(2);
    for (int c = 0; c < GridColumns; ++c) SetCell(c, 1, QString());
    StringGrid1->item(1, SecondsColumn)->setData(SecondsRole, QVariant());
}

void TForm2::AddReportRow(const ReportRow& row) {
    const int last = StringGrid1->rowCount();
    StringGrid1->setRowCount(last + 1);
    for (int r = last; r >= 2; --r)
        for (int c = 0; c < GridColumns; ++c) {
            const QTableWidgetItem* above = StringGrid1->item(r - 1, c);
            StringGrid1->setItem(r, c, above != nullptr ? above->clone() : new QTableWidgetItem);
        }
    for (int c = 0; c < GridColumns; ++c) SetCell(c, 1, QString::fromStdString(row[c]));
    QTableWidgetItem* seconds = StringGrid1->item(1, SecondsColumn);
    bool isNumber = false;
    const double figure = QLocale::c().toDouble(seconds->text(), &isNumber);
    seconds->setData(SecondsRole, isNumber ? QVariant(figure) : QVariant());
    seconds->setText(SecondsText(*seconds));
    // A line too long for its column is read whole from its tooltip.
    for (int r = 1; r < StringGrid1->rowCount(); ++r)
        if (QTableWidgetItem* line = StringGrid1->item(r, LineColumn)) line->setToolTip(line->text().trimmed());
}

}  // namespace korvel
