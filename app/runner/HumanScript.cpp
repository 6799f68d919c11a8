/*
 * Turns the text of a human script into timed operations and plays them on the local seat. Reading
 * goes in order: file checks, then the parse, which yields lines in ascending time or an error
 * with file and row, then a separate check of the placed cards against the card table. The seat
 * walks the parsed lines with a cursor before a logic frame and acts through the player's own
 * commands and the command bits of the UDPManager. A line the battle refuses is reported and
 * passed over; a line whose slot is still taken waits.
 */
#include "runner/HumanScript.h"
#include "battle/core/GameData.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/net/UDPManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace BattleRunner {

namespace {

using HotFix_Common::GameData;
using LockStep::Fix64;

constexpr double kLongestScript = 3600.0;  // s: the longest battle a run may ask for
constexpr double kFarthestPoint = 10000.0; // world units; the map refuses far less
// 1 MiB, or 1,048,576 bytes; a file of exactly this size still passes.
constexpr std::uintmax_t kLargestScript = std::uintmax_t{1} << 20;

// A '#' cuts the rest of the line even inside a word: "5 draw # late" gives "5" and "draw".
// Without one, find returns npos and substr keeps the whole line. A carriage return counts as
// white space, so CRLF files read the same.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The whole word must be consumed, so "1.5s" fails. from_chars also accepts "inf" and "nan", which
// the finite test turns away.
bool Number(const std::string& text, double& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// "7.5" fails because ".5" is left over, and a value beyond 32 bits fails through ec.
bool WholeNumber(const std::string& text, std::int32_t& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Fix64 raw units are 1/4096: 1.5 becomes 6144, and 0.1 (409.6) rounds to 410. Callers bound the
// value first, so the product stays small.
Fix64 Fixed(double v) { return Fix64::FromRaw(std::llround(v * 4096.0)); }

std::string Seconds(Fix64 time)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(time.RawValue()) / 4096.0);
    return text;
}

class ScriptSeat final : public LocalSeat {
public:
    ScriptSeat(std::vector<ScriptLine> lines, std::string file) : m_lines(std::move(lines)), m_file(std::move(file)) {}

    // Performs every line due by the current logic time, in file order. Leaving by return keeps
    // m_next where it is, so the same line is tried again at the next call and the lines after it
    // wait too.
    void BeforeFrame(HotFix_Common::PlayerLocal& me, HotFix_Common::UDPManager& net, std::ostream& out) override
    {
        // A hero that fell in the last frame drops the card it held.
        const bool fallen = me.m_hero && me.m_hero->m_bKilled;
        // Acts only on the change from living to fallen, so a hold line played while the hero is
        // down is not undone on the next frame.
        if (fallen && !m_heroFallen)
            Hold(net, false);
        m_heroFallen = fallen;
        const Fix64 now = GameData::g_fixGameLogicTime;
        while (m_next < m_lines.size() && m_lines[m_next].time <= now) {
            const ScriptLine& l = m_lines[m_next];
            const auto refused = [&](const std::string& why) {
                out << "script " << m_file << ":" << l.line << " at t=" << Seconds(now) << "s: " << why << "\n";
            };
            switch (l.kind) {
            case ScriptLine::Kind::Move:
                me.SetJoystick(static_cast<float>(l.x) / 100.0F, static_cast<float>(l.y) / 100.0F);
                break;
            case ScriptLine::Kind::Place: {
                if (net.PlacedCard)
                    return;       // one placement per record: this one goes with the next
                Hold(net, false); // letting go of the card ends its hold, placed or refused
                const HotFix_Common::CardData* card = nullptr;
                // With several copies of the card in the hand the first one is taken; empty slots
                // are skipped.
                for (const auto& c : me.m_cardsInHands.m_listNormalCard)
                    if (c && c->m_cardBase && c->m_cardBase->m_nCardId == l.card) {
                        card = c.get();
                        break;
                    }
                if (!card)
                    refused("card " + std::to_string(l.card) + " is not in the hand; nothing placed");
                else if (!me.PlaceCardCommand(card, l.placeX, l.placeZ))
                    refused("card " + std::to_string(l.card) +
                            " not placed: no living hero, too little energy or the point beyond its reach");
                break;
            }
            case ScriptLine::Kind::Change:
                // Waits like a placement while an earlier change is still pending.
                if (net.ChangedCard)
                    return;
                if (!me.CanChangeCard() || me.m_listDecks.empty())
                    refused("no hand change left (or the deck is spent); the hand stays");
                else
                    me.ChangeCardCommand();
                break;
            case ScriptLine::Kind::Draw:
                if (net.DrawCard)
                    return;
                if (!me.canDrawCard())
                    refused("no card to draw (the deck is not spent, or the hand is full); nothing drawn");
                else
                    me.DrawCardCommand();
                break;
            case ScriptLine::Kind::Hold:
                Hold(net, true);
                break;
            case ScriptLine::Kind::Cancel:
                Hold(net, false);
                break;
            case ScriptLine::Kind::Surrender:
                net.gameCommand |= Packet::Surrender;
                break;
            }
            // Reached after a refusal as well, so a refused line is never retried.
            ++m_next;
        }
    }

private:
    // Touches the HandleCard bit alone, so a surrender already set in gameCommand survives.
    static void Hold(HotFix_Common::UDPManager& net, bool held)
    {
        net.gameCommand = held ? (net.gameCommand | Packet::HandleCard) : (net.gameCommand & ~Packet::HandleCard);
    }

    std::vector<ScriptLine> m_lines;
    std::string m_file;
    // Index of the first line not yet performed or refused; it only moves forward.
    std::size_t m_next = 0;
    bool m_heroFallen = false;
};

} // namespace

// All or nothing: the first bad row ends the parse with `error` set. Text with no operations gives
// an empty list, which is a success.
std::optional<std::vector<ScriptLine>> ParseHumanScript(const std::string& text, const std::string& file,
                                                        std::string& error)
{
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    std::int32_t number = 0;
    Fix64 last;
    for (std::string row; std::getline(in, row);) {
        // Blank and comment rows count too, so messages carry the row number an editor shows.
        ++number;
        const std::vector<std::string> w = Words(row);
        if (w.empty())
            continue;
        const auto bad = [&](const std::string& why) {
            error = file + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        ScriptLine l;
        l.line = number;
        double t = 0.0;
        if (!Number(w[0], t) || t < 0.0 || t > kLongestScript)
            return bad("\"" + w[0] + "\" is no battle time (seconds from 0 to 3600)");
        l.time = Fixed(t);
        // Equal times are allowed and keep their file order. The comparison uses the rounded
        // values: 1.00001 below 1.00002 passes, as both become raw 4096.
        if (l.time < last)
            return bad("time " + w[0] + " lies before the line above");
        last = l.time;
        if (w.size() < 2)
            return bad("no operation after the time; one of move, place, change, draw, hold, cancel, surrender");
        const std::string& op = w[1];
        const auto arguments = [&](std::size_t n, const char* form) -> bool {
            // The time and the operation take two words: "5 place 12 3 4" has five, matching n =
            // 3.
            if (w.size() == n + 2)
                return true;
            error = file + ":" + std::to_string(number) + ": \"" + op + "\" takes " + form;
            return false;
        };
        if (op == "move") {
            if (!arguments(2, "two numbers: move X Y"))
                return std::nullopt;
            double x = 0.0;
            double y = 0.0;
            // Checked before rounding to hundredths, so 1.004 is refused although it would round
            // to 100.
            if (!Number(w[2], x) || !Number(w[3], y) || std::fabs(x) > 1.0 || std::fabs(y) > 1.0)
                return bad("move " + w[2] + " " + w[3] + ": each of X and Y lies from -1 to 1");
            l.kind = ScriptLine::Kind::Move;
            // Kept in hundredths, which BeforeFrame divides back: 0.333 is stored as 33 and played
            // as 0.33.
            l.x = static_cast<std::int32_t>(std::lround(x * 100.0));
            l.y = static_cast<std::int32_t>(std::lround(y * 100.0));
        } else if (op == "place") {
            if (!arguments(3, "a card id and a point: place CARD X Z"))
                return std::nullopt;
            double x = 0.0;
            double z = 0.0;
            if (!WholeNumber(w[2], l.card) || l.card <= 0)
                return bad("place " + w[2] + ": not a card id");
            if (!Number(w[3], x) || !Number(w[4], z) || std::fabs(x) > kFarthestPoint || std::fabs(z) > kFarthestPoint)
                return bad("place " + w[2] + " " + w[3] + " " + w[4] + ": not a map point in world units");
            l.kind = ScriptLine::Kind::Place;
            l.placeX = Fixed(x);
            l.placeZ = Fixed(z);
        } else if (op == "change" || op == "draw" || op == "hold" || op == "cancel" || op == "surrender") {
            if (!arguments(0, "nothing after it"))
                return std::nullopt;
            // The last arm takes whatever remains, so a new word added to the condition above but
            // not here would surrender.
            l.kind = op == "change" ? ScriptLine::Kind::Change
                : op == "draw"      ? ScriptLine::Kind::Draw
                : op == "hold"      ? ScriptLine::Kind::Hold
                : op == "cancel"    ? ScriptLine::Kind::Cancel
                                    : ScriptLine::Kind::Surrender;
        } else {
            return bad("unknown operation \"" + op + "\"; one of move, place, change, draw, hold, cancel, surrender");
        }
        lines.push_back(l);
    }
    return lines;
}

std::optional<std::vector<ScriptLine>> ReadHumanScript(const std::string& path, std::string& error)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "human script \"" + path + "\": cannot be read";
        return std::nullopt;
    }
    // The size is tested before anything is read, which bounds the memory a wrong path can cost.
    if (const auto size = std::filesystem::file_size(path, ec); ec || size > kLargestScript) {
        error = "human script \"" + path + "\": " + (ec ? "cannot be read" : "larger than 1 MiB, no script");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Tests `in`, not `text`: inserting an empty file sets the fail bit on `text`, yet an empty
    // script is valid.
    if (!in) {
        error = "human script \"" + path + "\": cannot be read";
        return std::nullopt;
    }
    return ParseHumanScript(text.str(), path, error);
}

// Here a value means failure, the reverse of the two readers: it is the message for the first
// unknown card. The card table must be loaded before this call; parsing needs no table.
std::optional<std::string> CheckScriptCards(const std::vector<ScriptLine>& lines, const std::string& file)
{
    for (const ScriptLine& l : lines)
        if (l.kind == ScriptLine::Kind::Place && !HotFix_Common::CardManager::Instance().getCardById(l.card))
            return file + ":" + std::to_string(l.line) + ": card " + std::to_string(l.card) +
                " is not in the card table";
    return std::nullopt;
}

std::unique_ptr<LocalSeat> MakeScriptSeat(std::vector<ScriptLine> lines, std::string file)
{
    return std::make_unique<ScriptSeat>(std::move(lines), std::move(file));
}

} // namespace BattleRunner
