// The opening explorer («Дебюты»), a dock beside the board: for the position
// shown, the opening's name and the moves known there, each with its name,
// the grown book's value and how the games of the collection went after it
// (game/gamecollection.h). The collection holds the program's own games
// (data/korvel-games.pdn) and the games the player adds, remembered between
// runs; it is read the first time the explorer is shown, so that start-up
// does not wait for it.
#pragma once

#include <QStringList>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "engine/position.h"
#include "files/grown_book.h"
#include "game/gamecollection.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace korvel {

// The settings key of the player's game files the explorer reads.
inline constexpr const char* ExplorerFilesKey = "openings/gameFiles";
// The shipped games' file name in the data folder.
inline constexpr const char* ShippedGamesFile = "korvel-games.pdn";

class OpeningExplorer : public QWidget {
    Q_OBJECT
public:
    explicit OpeningExplorer(QWidget* parent = nullptr);

    // Where the shipped games are; read with the player's at Load.
    void SetShippedGames(const std::string& path) { shippedPath_ = path; }
    // Where Add games… looks first when no game file was opened or saved yet.
    void SetGamesFolder(const QString& folder) { gamesFolder_ = folder; }
    // Reads the shipped games and the player's remembered files, once;
    // returns what could not be read, in words (empty when all could). The
    // player heard of it when the files were added: the explorer says it
    // again only in its count of games, whose tip lists it.
    QString Load();
    bool Loaded() const { return loaded_; }

    // Shows position: its opening's name (empty for none) and its moves,
    // valued by book (may be null). Kept and shown again on a change of
    // language or collection.
    void ShowPosition(const Position& position, const GrownBook* book, const QString& openingName);

    // Adds the games of the files and remembers the files for the next
    // runs; returns what could not be read, in words. A file read already
    // is not counted again.
    QString AddGameFiles(const QStringList& paths);

    const GameCollection& Collection() const { return collection_; }
    QTableWidget* Table() const { return table_; }
    QPushButton* AddButton() const { return addButton_; }
    QString OpeningText() const;
    // The move of a row, as the table lists them.
    const Move& RowMove(int row) const { return rows_[static_cast<std::size_t>(row)].Played; }

signals:
    // The player clicked the row of a move.
    void MoveChosen(const Move& m);

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    void ShowRows();
    void AskForFiles();
    QString AddFile(const QString& path);

    QLabel* opening_ = nullptr;
    QLabel* summary_ = nullptr;
    QTableWidget* table_ = nullptr;
    QPushButton* addButton_ = nullptr;

    GameCollection collection_;
    std::string shippedPath_;
    QString gamesFolder_;
    bool loaded_ = false;
    std::optional<Position> position_;
    const GrownBook* book_ = nullptr;
    QString openingName_;
    std::vector<Continuation> rows_;
    // What of the collection's files could not be read, one line each.
    QStringList problems_;
    // The files read into the collection, each counted once however often
    // it is added.
    QStringList read_;
};

}  // namespace korvel
