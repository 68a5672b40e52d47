#include "tune/selfplay.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/eval.h"
#include "engine/generator.h"
#include "engine/move.h"
#include "engine/position.h"
#include "match/match.h"

namespace korvel::tune {

namespace {

// splitmix64: a game's own stream of random numbers from the seed and its
// number, the same on every run.
std::uint64_t NextRandom(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

const char* ResultWord(GameEnd end) {
    switch (end) {
        case GameEnd::WhiteWins: return "1-0";
        case GameEnd::BlackWins: return "0-1";
        default: return "1/2";
    }
}

// Drops a last line the file lost its end of (the run was stopped while
// writing it), so that what is appended starts on a line of its own.
void DropCutOffLine(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size == 0) return;
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (text.back() == '\n') return;
    const std::size_t end = text.find_last_of('\n');
    std::filesystem::resize_file(path, end == std::string::npos ? 0 : end + 1);
}

}  // namespace

std::string GameLine(const SelfPlayGame& game) {
    std::ostringstream line;
    line << "game " << game.Number << ' ' << game.Start << ' ' << game.RandomPlies << ' ' << ResultWord(game.End);
    for (const int index : game.MoveIndices) line << ' ' << index;
    if (!game.Scores.empty()) {
        line << " scores";
        for (const std::int32_t score : game.Scores) {
            if (score == match::NoMoveScore)
                line << " -";
            else
                line << ' ' << score;
        }
    }
    return line.str();
}

bool ReadGameLine(const std::string& line, SelfPlayGame& game) {
    std::istringstream in(line);
    std::string word, result;
    game = SelfPlayGame{};
    if (!(in >> word) || word != "game") return false;
    if (!(in >> game.Number >> game.Start >> game.RandomPlies >> result)) return false;
    if (CheckPositionText(game.Start) != "" || game.RandomPlies < 0) return false;
    if (result == "1-0")
        game.End = GameEnd::WhiteWins;
    else if (result == "0-1")
        game.End = GameEnd::BlackWins;
    else if (result == "1/2")
        game.End = GameEnd::Draw;
    else
        return false;
    bool scores = false;
    while (in >> word) {
        if (!scores && word == "scores") {
            scores = true;
            continue;
        }
        if (scores && word == "-") {
            game.Scores.push_back(match::NoMoveScore);
            continue;
        }
        std::size_t used = 0;
        long long value = 0;
        try {
            value = std::stoll(word, &used);
        } catch (const std::exception&) {
            return false;
        }
        if (used != word.size()) return false;
        if (scores) {
            if (value < -WinScore || value > WinScore) return false;
            game.Scores.push_back(static_cast<std::int32_t>(value));
        } else {
            if (value < 1 || value > MaxMovesPerPly) return false;
            game.MoveIndices.push_back(static_cast<int>(value));
        }
    }
    return !scores || game.Scores.size() == game.MoveIndices.size();
}

SelfPlayGame PlaySelfPlayGame(const SelfPlaySetup& setup, const std::vector<std::string>& openings, int number) {
    if (openings.empty()) throw std::invalid_argument("no openings to play from");
    SelfPlayGame game;
    game.Number = number;
    game.Start = openings[static_cast<std::size_t>(number) % openings.size()];
    std::uint64_t random = setup.Seed * 0x100000001B3ULL + static_cast<std::uint64_t>(number);
    const auto moves = std::make_unique<MoveStack>();
    Position position;
    SetPosition(position, game.Start);

    // The random plies; a game they end is played no further.
    for (int ply = 0; ply < setup.RandomPlies; ++ply) {
        GenerateLegal(position, *moves, 0);
        const int legal = moves->MoveListEnd[0];
        if (legal == 0) break;
        const int index = 1 + static_cast<int>(NextRandom(random) % static_cast<std::uint64_t>(legal));
        MakeMove(position, moves->MoveList[index]);
        game.MoveIndices.push_back(index);
        game.Scores.push_back(match::NoMoveScore);
        ++game.RandomPlies;
    }

    match::EngineSetup engine;
    engine.Options.Kind = SearchKind::Selective;
    engine.Options.Eval = setup.Eval;
    engine.Options.MaxNodes = setup.Nodes;
    engine.Options.MaxDepth = 99;
    engine.Options.TimeBudgetMs = DepthControlBudget;
    engine.HashMB = setup.HashMB;
    match::MatchRules rules;
    rules.MaxPlies = std::max(1, setup.MaxPlies - game.RandomPlies);
    const std::string start = PositionToString(position);
    const match::MatchGame played = match::PlayMatchGame(start, engine, engine, rules);
    game.End = played.Result.End == GameEnd::None ? GameEnd::Draw : played.Result.End;

    game.Scores.insert(game.Scores.end(), played.Scores.begin(), played.Scores.end());
    for (const Move& m : played.Moves) {
        GenerateLegal(position, *moves, 0);
        int index = 0;
        for (int i = 1; i <= moves->MoveListEnd[0] && index == 0; ++i)
            if (SameMove(moves->MoveList[i], m)) index = i;
        if (index == 0) throw std::logic_error("a self-play move is not legal");
        MakeMove(position, moves->MoveList[index]);
        game.MoveIndices.push_back(index);
    }
    return game;
}

int RunSelfPlay(const SelfPlaySetup& setup, const std::vector<std::string>& openings, const std::string& path,
                const std::function<void(const SelfPlayGame&, int done)>& onGame) {
    DropCutOffLine(path);
    std::set<int> done;
    {
        std::ifstream in(path);
        std::string line;
        SelfPlayGame game;
        while (std::getline(in, line))
            if (ReadGameLine(line, game)) done.insert(game.Number);
    }
    const int before = static_cast<int>(done.size());
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) throw std::runtime_error(path + ": cannot be written");

    std::vector<int> todo;
    for (int k = 0; k < setup.Games; ++k)
        if (!done.count(k)) todo.push_back(k);
    std::atomic<std::size_t> next{0};
    std::mutex lock;
    int finished = before;
    const auto play = [&] {
        for (;;) {
            const std::size_t slot = next.fetch_add(1);
            if (slot >= todo.size()) return;
            const SelfPlayGame game = PlaySelfPlayGame(setup, openings, todo[slot]);
            const std::lock_guard<std::mutex> guard(lock);
            out << GameLine(game) << '\n';
            out.flush();
            if (!out) throw std::runtime_error(path + ": a game could not be written");
            ++finished;
            if (onGame) onGame(game, finished);
        }
    };
    const int threads = std::clamp(setup.Concurrency, 1, 64);
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) pool.emplace_back(play);
    play();
    for (std::thread& thread : pool) thread.join();
    return before;
}

}  // namespace korvel::tune
