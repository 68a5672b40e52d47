#include "convert_command.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "files/gamefile.h"
#include "files/ioerror.h"
#include "files/record.h"
#include "game/draws.h"
#include "notation/gamecheck.h"
#include "notation/openings.h"
#include "notation/pdn.h"
#include "notation/pdngames.h"
#include "output/outputerror.h"
#include "output/outputfile.h"

namespace korvel {

const char* const ConvertHelp =
    "  korvel-engine convert [--force] [--game N] [--skip-bad] IN OUT\n"
    "                                        write the games of IN as OUT, in the\n"
    "                                        format of OUT's name (.kvg or .pdn),\n"
    "                                        whole or not at all; every game of a\n"
    "                                        PDN file goes to a .pdn OUT, a .kvg OUT\n"
    "                                        takes one (--game N, from 1). A bad\n"
    "                                        game stops it, or with --skip-bad is\n"
    "                                        left out and named. PDN is read as\n"
    "                                        UTF-8 or Windows-1251 (or its Encoding\n"
    "                                        tag) and written as UTF-8. Exit 3: OUT\n"
    "                                        is written, but lacks what the warnings\n"
    "                                        name (a result or tags a .kvg file\n"
    "                                        cannot keep, bytes of no character, the\n"
    "                                        games skipped). An OUT that exists is\n"
    "                                        replaced only with --force, and never\n"
    "                                        when it is IN, a link, read-only or not\n"
    "                                        a plain file\n";

namespace {

struct Refusal {
    std::string message;
};

int ParseGameNumber(std::string_view text) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string_view::npos ||
        std::stoi(std::string(text)) < 1)
        throw Refusal{"--game must be a game number from 1, got '" + std::string(text) + "'"};
    return std::stoi(std::string(text));
}

// Converted, but with something of IN not in OUT.
constexpr int LossStatus = 3;

std::string GameLabel(std::size_t index, std::size_t count) {
    return count > 1 ? "game " + std::to_string(index + 1) + ": " : "";
}

std::string ProblemOf(const GameFileRead& read) {
    return (read.Line > 0 ? "line " + std::to_string(read.Line) + ": " : "") + read.Problem;
}

std::string JoinedNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// What the .kvg file of a PDN game (its result already final) loses, in
// words; "" when nothing. A tag is lost when the .kvg file, written back as
// PDN, does not give it again; "?" and the like say nothing, and the start
// position of a FEN tag is kept.
std::string LostInKvg(const GameFile& game, const std::string& kvgText) {
    GameFile back = ReadKvg(kvgText).Game;
    back.Result = FinalResult(back);
    std::vector<std::string> lost;
    if (const std::string result = PdnResult(game); result != PdnResult(back)) lost.push_back("the result " + result);

    const PdnHeader kept = PdnHeaderOf(back);
    const std::pair<std::string_view, const std::string*> roster[] = {{"Event", &kept.Event}, {"Site", &kept.Site},
                                                                      {"Date", &kept.Date},   {"Round", &kept.Round},
                                                                      {"White", &kept.White}, {"Black", &kept.Black}};
    constexpr std::string_view Unknown[] = {"", "?", "????.??.??"};
    constexpr std::string_view Rebuilt[] = {"Result", "GameType", "FEN", "Encoding"};
    // Written again from the moves, when the table names the game so.
    const std::optional<OpeningName> opening = GameOpening(back);
    std::vector<std::string> tags;
    for (const PdnTag& tag : game.Tags) {
        const std::string_view value = Trimmed(tag.Value);
        const auto named = [&](std::string_view name) { return EqualsIgnoringCase(tag.Name, name); };
        if (std::any_of(std::begin(Rebuilt), std::end(Rebuilt), named)) continue;
        if (named(OpeningTag) && opening && opening->Russian == value) continue;
        if (std::find(std::begin(Unknown), std::end(Unknown), value) != std::end(Unknown)) continue;
        const auto same =
            std::find_if(std::begin(roster), std::end(roster), [&](const auto& r) { return named(r.first); });
        if (same != std::end(roster) && *same->second == value) continue;
        if (std::find(tags.begin(), tags.end(), tag.Name) == tags.end()) tags.push_back(tag.Name);
    }
    if (!tags.empty()) lost.push_back((tags.size() == 1 ? "the tag " : "the tags ") + JoinedNames(tags));
    const bool noted = !game.Notes.empty() || !game.Comment.empty();
    if (noted) lost.push_back("the comments");
    if (lost.empty()) return {};
    const bool many = lost.size() > 1 || tags.size() > 1 || noted;
    return "a .kvg file cannot keep " + JoinedNames(lost) + ": " + (many ? "they are" : "it is") + " lost";
}

}  // namespace

int RunConvertCommand(const std::vector<std::string_view>& args) {
    try {
        bool force = false;
        bool skipBad = false;
        int chosen = 0;  // 0: every game
        std::vector<std::string> names;
        for (std::size_t i = 1; i < args.size(); ++i) {
            const std::string_view arg = args[i];
            if (arg == "--force") {
                force = true;
            } else if (arg == "--skip-bad") {
                skipBad = true;
            } else if (arg == "--game") {
                if (i + 1 >= args.size()) throw Refusal{"--game needs a number"};
                chosen = ParseGameNumber(args[++i]);
            } else if (arg.size() > 1 && arg[0] == '-') {
                throw Refusal{"unknown option '" + std::string(arg) + "'"};
            } else {
                names.emplace_back(arg);
            }
        }
        if (names.size() != 2) throw Refusal{"convert needs IN and OUT"};
        const std::string& in = names[0];
        const std::string& out = names[1];
        if (in.empty()) throw Refusal{"IN is empty: no file name given"};
        if (out.empty()) throw Refusal{"OUT is empty: no file name given"};
        const bool pdn = output::HasEnding(out, ".pdn");
        if (!pdn && !output::HasEnding(out, ".kvg")) throw Refusal{out + ": the name must end in .kvg or .pdn"};
        try {
            output::CheckReplaceable(in, out, force);
        } catch (const output::OutputError& error) {
            throw Refusal{error.what()};
        }

        std::vector<GameFileRead> games;
        try {
            games = ReadGamesInFile(in);
        } catch (const IoError& error) {
            throw Refusal{in + ": " + error.what()};
        }
        // Every line but the refusal's: OUT is written, without what they name.
        std::vector<std::string> warnings;
        if (!games.empty() && !games.front().Warning.empty()) warnings.push_back(in + ": " + games.front().Warning);
        const auto wanted = [&](std::size_t k) { return chosen == 0 || k + 1 == static_cast<std::size_t>(chosen); };
        std::size_t good = 0, firstBad = games.size();
        for (std::size_t k = 0; k < games.size(); ++k) {
            if (!wanted(k)) continue;
            if (games[k].Ok) {
                ++good;
            } else {
                firstBad = std::min(firstBad, k);
                if (skipBad)
                    warnings.push_back(in + ": " + GameLabel(k, games.size()) + ProblemOf(games[k]) + "; skipped");
            }
        }
        // A bad game stops the conversion, unless others are there to take.
        if (firstBad < games.size() && (!skipBad || good == 0))
            throw Refusal{in + ": " + GameLabel(firstBad, games.size()) + ProblemOf(games[firstBad])};
        if (chosen > static_cast<int>(games.size()))
            throw Refusal{in + ": the file holds " + std::to_string(games.size()) + " game" +
                          (games.size() == 1 ? "" : "s") + ", no game " + std::to_string(chosen)};
        if (chosen == 0 && !pdn && games.size() > 1)
            throw Refusal{in + ": the file holds " + std::to_string(games.size()) +
                          " games and a .kvg file one; choose it with --game N"};

        std::string text;
        for (std::size_t k = 0; k < games.size(); ++k) {
            if (!wanted(k) || !games[k].Ok) continue;
            GameFile game = std::move(games[k].Game);
            // A game the rules ended is written with its result, which PDN
            // would otherwise leave open.
            game.Result = FinalResult(game);
            if (!pdn) {
                text = KvgText(game);
                if (!game.HasSettings)
                    if (const std::string lost = LostInKvg(game, text); !lost.empty())
                        warnings.push_back(in + ": " + GameLabel(k, games.size()) + lost);
                break;
            }
            // Every tag goes along: the writer's own from the header, the
            // others as they were.
            PdnHeader header = PdnHeaderOf(game);
            for (const PdnTag& tag : game.Tags)
                if (EqualsIgnoringCase(tag.Name, "Level")) header.Level = tag.Value;
            const std::string gameText = PdnText(game, header, game.Tags);
            text = text.empty() ? gameText : PdnTextWithGameAppended(text, gameText);
        }

        try {
            output::WriteWholeFile(in, out, text, force);
        } catch (const output::OutputError& error) {
            throw Refusal{error.what()};
        }
        for (const std::string& warning : warnings) std::fprintf(stderr, "korvel-engine: %s\n", warning.c_str());
        return warnings.empty() ? 0 : LossStatus;
    } catch (const Refusal& refusal) {
        std::fprintf(stderr, "korvel-engine: %s\n", refusal.message.c_str());
        return 2;
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "korvel-engine: %s\n", error.what());
        return 2;
    }
}

}  // namespace korvel
