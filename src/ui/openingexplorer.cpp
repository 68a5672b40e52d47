#include "ui/openingexplorer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

#include "game/movelist.h"
#include "notation/openings.h"
#include "ui/language.h"
#include "ui/platform.h"
#include "ui/verdicttext.h"

namespace korvel {

namespace {

// The name last, where the width left over goes: most moves have none.
enum Column { MoveColumn, BookColumn, GamesColumn, WinsColumn, DrawsColumn, LossesColumn, NameColumn, Columns };

// A share of the games with a result, in whole per cent; a dash for none.
QString Percent(std::uint32_t part, std::uint32_t whole) {
    if (whole == 0) return QStringLiteral("–");
    return QString::number((part * 100 + whole / 2) / whole) + '%';
}

QString Problems(const std::vector<std::string>& problems) {
    QStringList lines;
    for (const std::string& problem : problems) lines << QString::fromStdString(problem);
    return lines.join('\n');
}

}  // namespace

OpeningExplorer::OpeningExplorer(QWidget* parent) : QWidget(parent) {
    setObjectName("OpeningExplorer");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    opening_ = new QLabel(this);
    opening_->setObjectName("ExplorerOpening");
    opening_->setWordWrap(true);
    QFont bold = opening_->font();
    bold.setBold(true);
    opening_->setFont(bold);
    column->addWidget(opening_);
    table_ = new QTableWidget(0, Columns, this);
    table_->setObjectName("ExplorerMoves");
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(table_, 1);
    auto* bottom = new QHBoxLayout;
    summary_ = new QLabel(this);
    summary_->setObjectName("ExplorerSummary");
    bottom->addWidget(summary_, 1);
    addButton_ = new QPushButton(this);
    addButton_->setObjectName("ExplorerAddGames");
    bottom->addWidget(addButton_);
    column->addLayout(bottom);
    connect(addButton_, &QPushButton::clicked, this, &OpeningExplorer::AskForFiles);
    connect(table_, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row >= 0 && row < static_cast<int>(rows_.size())) emit MoveChosen(RowMove(row));
    });
    Retranslate();
}

QString OpeningExplorer::Load() {
    if (loaded_) return {};
    loaded_ = true;
    QStringList problems;
    // The shipped games may be missing (a build run from its source tree
    // without them): the explorer then knows the book and the player's games.
    if (!shippedPath_.empty() && QFileInfo::exists(QString::fromStdString(shippedPath_)))
        if (const QString problem = AddFile(QString::fromStdString(shippedPath_)); !problem.isEmpty())
            problems << problem;
    for (const QString& path : QSettings().value(ExplorerFilesKey).toStringList())
        if (const QString problem = AddFile(path); !problem.isEmpty()) problems << problem;
    ShowRows();
    return problems.join('\n');
}

QString OpeningExplorer::AddFile(const QString& path) {
    if (read_.contains(path)) return {};
    read_ << path;
    const CollectionAdded added = collection_.AddFile(QFile::encodeName(path).toStdString());
    const QString problems = Problems(added.Problems);
    if (!problems.isEmpty()) problems_ << problems;
    return problems;
}

QString OpeningExplorer::AddGameFiles(const QStringList& paths) {
    QStringList problems;
    QStringList remembered = QSettings().value(ExplorerFilesKey).toStringList();
    for (const QString& path : paths) {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        if (const QString problem = AddFile(absolute); !problem.isEmpty()) problems << problem;
        // A file read again next time is one the player chose, even when a
        // game of it could not be read: the others could.
        if (!remembered.contains(absolute) && QFileInfo(absolute).isFile()) remembered << absolute;
    }
    QSettings().setValue(ExplorerFilesKey, remembered);
    ShowRows();
    return problems.join('\n');
}

void OpeningExplorer::AskForFiles() {
    // The folder Open and Save used last, where the player's games are.
    const char* const folderKey = "files/folder";
    QString folder = QSettings().value(folderKey).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = gamesFolder_;
    const QStringList paths = QFileDialog::getOpenFileNames(
        this, tr("Добавить партии"), folder,
        QCoreApplication::translate("GameFileDialog", "Партии Korvel и PDN (*.kvg *.pdn)") + ";;" +
            QCoreApplication::translate("GameFileDialog", "Все файлы (*)"));
    if (paths.isEmpty()) return;
    QSettings().setValue(folderKey, QFileInfo(paths.front()).absolutePath());
    if (const QString problems = AddGameFiles(paths); !problems.isEmpty())
        ShowErrorBox(tr("Не все партии удалось прочитать; остальные добавлены.\n%1").arg(problems));
}

void OpeningExplorer::ShowPosition(const Position& position, const GrownBook* book, const QString& openingName) {
    position_ = position;
    book_ = book;
    openingName_ = openingName;
    ShowRows();
}

QString OpeningExplorer::OpeningText() const { return opening_->text(); }

void OpeningExplorer::ShowRows() {
    opening_->setText(openingName_.isEmpty() ? tr("Дебют не назван") : openingName_);
    QString summary = tr("Партий в собрании: %1").arg(collection_.Games());
    if (!problems_.isEmpty()) summary += tr("; не прочитаны: %1").arg(problems_.join('\n').count('\n') + 1);
    summary_->setText(summary);
    summary_->setToolTip(problems_.join('\n'));
    rows_ = position_ ? collection_.Continuations(*position_, book_) : std::vector<Continuation>{};
    const bool russian = CurrentLanguage() == "ru";
    // A row chosen in the last position means nothing in this one.
    table_->clearSelection();
    table_->setCurrentItem(nullptr);
    table_->setRowCount(static_cast<int>(rows_.size()));
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
        const Continuation& c = rows_[static_cast<std::size_t>(row)];
        const ResultCounts& r = c.Results;
        const std::uint32_t decided = r.Wins + r.Draws + r.Losses;
        const QString texts[Columns] = {
            QString::fromStdString(ScreenMoveText(c.Played)),
            c.BookValue ? ScoreText(*c.BookValue) : QString(),
            r.Games() > 0 ? QString::number(r.Games()) : QString(),
            r.Games() > 0 ? Percent(r.Wins, decided) : QString(),
            r.Games() > 0 ? Percent(r.Draws, decided) : QString(),
            r.Games() > 0 ? Percent(r.Losses, decided) : QString(),
            c.Opening ? QString::fromStdString(OpeningNameIn(*c.Opening, russian)) : QString(),
        };
        for (int col = 0; col < Columns; ++col) {
            auto* item = new QTableWidgetItem(texts[col]);
            if (col != NameColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(row, col, item);
        }
    }
}

void OpeningExplorer::Retranslate() {
    table_->setHorizontalHeaderLabels(
        {tr("Ход"), tr("Оценка"), tr("Партий"), tr("Выигр."), tr("Ничьи"), tr("Проигр."), tr("Дебют")});
    const QString side = tr("для стороны, чей ход");
    table_->horizontalHeaderItem(BookColumn)->setToolTip(tr("Оценка хода по дебютной книге, %1").arg(side));
    table_->horizontalHeaderItem(WinsColumn)->setToolTip(tr("Доля выигрышей %1").arg(side));
    table_->horizontalHeaderItem(DrawsColumn)->setToolTip(tr("Доля ничьих"));
    table_->horizontalHeaderItem(LossesColumn)->setToolTip(tr("Доля проигрышей %1").arg(side));
    addButton_->setText(tr("Добавить партии…"));
    ShowRows();
}

void OpeningExplorer::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QWidget::changeEvent(event);
}

}  // namespace korvel
