#include "convert_command.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "game/draws.h"
#include "output/outputerror.h"
#include "output/outputfile.h"
#include "text/gamefile.h"
#include "text/ioerror.h"
#include "text/pdn.h"
#include "text/pdngames.h"
#include "text/record.h"

namespace korvel {

const char* const ConvertHelp =
    "  korvel-engine convert [--force] [--game N] IN OUT\n"
    "                                        write the games of IN as OUT, in the\n"
    "                                        format of OUT's name (.kvg or .pdn),\n"
    "                                        whole or not at all; every game of a\n"
    "                                        PDN file goes to a .pdn OUT, a .kvg OUT\n"
    "                                        takes one (--game N, from 1). An OUT\n"
    "                                        that exists is replaced only with\n"
    "                                        --force, and never when it is IN, a\n"
    "                                        link, read-only or not a plain file\n";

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

std::string GameLabel(std::size_t index, std::size_t count) {
    return count > 1 ? "game " + std::to_string(index + 1) + ": " : "";
}

}  // namespace

int RunConvertCommand(const std::vector<std::string_view>& args) {
    try {
        bool force = false;
        int chosen = 0;  // 0: every game
        std::vector<std::string> names;
        for (std::size_t i = 1; i < args.size(); ++i) {
            const std::string_view arg = args[i];
            if (arg == "--force") {
                force = true;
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

        std::vector<tgamefileread> games;
        try {
            games = ReadGamesInFile(in);
        } catch (const IoError& error) {
            throw Refusal{in + ": " + error.what()};
        }
        for (std::size_t k = 0; k < games.size(); ++k) {
            const tgamefileread& read = games[k];
            if (chosen != 0 && k + 1 != static_cast<std::size_t>(chosen)) continue;
            if (!read.Ok)
                throw Refusal{in + ": " + GameLabel(k, games.size()) +
                              (read.Line > 0 ? "line " + std::to_string(read.Line) + ": " : "") + read.Problem};
        }
        if (chosen > static_cast<int>(games.size()))
            throw Refusal{in + ": the file holds " + std::to_string(games.size()) + " game" +
                          (games.size() == 1 ? "" : "s") + ", no game " + std::to_string(chosen)};
        if (chosen == 0 && !pdn && games.size() > 1)
            throw Refusal{in + ": the file holds " + std::to_string(games.size()) +
                          " games and a .kvg file one; choose it with --game N"};

        std::string text;
        for (std::size_t k = 0; k < games.size(); ++k) {
            if (chosen != 0 && k + 1 != static_cast<std::size_t>(chosen)) continue;
            tgamefile game = std::move(games[k].Game);
            // A game the rules ended is written with its result, which PDN
            // would otherwise leave open.
            game.Result = FinalResult(game);
            if (!pdn) {
                text = KvgText(game);
                break;
            }
            const std::string gameText = PdnText(game, PdnHeaderOf(game));
            text = text.empty() ? gameText : PdnTextWithGameAppended(text, gameText);
        }

        try {
            output::WriteWholeFile(in, out, text, force);
        } catch (const output::OutputError& error) {
            throw Refusal{error.what()};
        }
        return 0;
    } catch (const Refusal& refusal) {
        std::fprintf(stderr, "korvel-engine: %s\n", refusal.message.c_str());
        return 2;
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "korvel-engine: %s\n", error.what());
        return 2;
    }
}

}  // namespace korvel
