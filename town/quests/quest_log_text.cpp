// The quest log's text form inside a saved game. Three generations are read:
// "Q3 " (current, with contract lines), "Q2 " (no contract lines) and the
// oldest with no header (no contract lines, no faction). Only "Q3 " is
// written. Items are separated by white space of any kind; the line breaks
// the writer puts in are for people reading a save.

#include <charconv>
#include <concepts>
#include <limits>

#include "town/quests/quest_log.h"

namespace vantrel {
namespace {

// ---- Writing ----

class TextWriter {
public:
    // Every item passes through here or Quoted, and both call Separate first, so callers never
    // write spaces themselves.
    template <std::integral T>
    void Number(T value) {
        // The longest 64-bit value takes 20 characters (18446744073709551615, or
        // -9223372036854775808 with its sign), so 24 bytes suffice and the conversion result needs
        // no error check.
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        Separate();
        out_.append(buffer, result.ptr);
    }

    // std::to_chars does not accept bool, so the flag is turned into an int first.
    void Flag(bool value) { Number(value ? 1 : 0); }

    // The text between double quotes, with every double quote and backslash
    // escaped by a backslash; every other byte as it is.
    void Quoted(std::string_view text) {
        // The opening quote is part of the item, so an empty text still leaves "" behind. Without
        // the quotes an empty field would vanish and every later item would be read one place
        // early.
        Separate();
        out_.push_back('"');
        for (char c : text) {
            if (c == '"' || c == '\\') out_.push_back('\\');
            out_.push_back(c);
        }
        out_.push_back('"');
    }

    void EndLine() {
        // The break itself separates the items, so the next one on the new line gets no leading
        // space.
        out_.push_back('\n');
        lineStarted_ = false;
    }

    // Moves the buffer out, so the writer is finished after this call.
    std::string Take() { return std::move(out_); }

private:
    void Separate() {
        if (lineStarted_) out_.push_back(' ');
        lineStarted_ = true;
    }

    std::string out_;
    bool lineStarted_ = false;
};

// The contract fields as one line of items, to be quoted as a whole.
std::string ContractText(const Quest& quest) {
    // Uses a writer of its own and never ends a line, so the result starts without a space and
    // holds no line break of its own. The order of items must match ParseContractText, which reads
    // by position.
    TextWriter w;
    w.Number(quest.kind);
    w.Number(quest.organisation);
    w.Number(quest.targetId);
    w.Number(quest.contactId);
    w.Number(quest.boundItemId);
    w.Number(quest.proofPay);
    w.Number(quest.proofPaid);
    w.Flag(quest.residentThanked);
    w.Flag(quest.objectIssued);
    w.Flag(quest.rewardGranted);
    w.Flag(quest.failureProcessed);
    w.Flag(quest.withdrawn);
    // Escaped twice in the save: once here and once more when WriteQuest quotes the whole line. A
    // quote mark in the outcome is \" in this text and \\\" in the file; the two nested Quoted
    // reads each take off one layer.
    w.Quoted(quest.outcome);
    // Each list starts with its length, so an empty one is a single 0 and the reader knows where
    // the next begins.
    w.Number(quest.designatedCreatures.size());
    for (uint64_t key : quest.designatedCreatures) w.Number(key);
    w.Number(quest.issuedProofs.size());
    for (const auto& [itemId, creature] : quest.issuedProofs) {
        w.Number(itemId);
        w.Number(creature);
    }
    w.Number(quest.paidProofs.size());
    for (uint64_t key : quest.paidProofs) w.Number(key);
    return w.Take();
}

// Items carry no names, so their order is the format. A field added, dropped or moved here needs
// the same change in ReadQuest, and a new header if older saves are still to load.
void WriteQuest(TextWriter& w, const Quest& quest) {
    w.Number(quest.id);
    w.Quoted(quest.templateId);
    w.Quoted(quest.title);
    w.Quoted(quest.description);
    w.Quoted(quest.giverName);
    w.Quoted(quest.giverBuildingName);
    w.Quoted(quest.recipientName);
    w.Quoted(quest.recipientBuildingName);
    w.Quoted(quest.settlementName);
    w.Number(quest.giverId);
    w.Number(quest.giverBuildingId);
    w.Number(quest.giverSettlementId);
    w.Number(quest.factionId);  // before the reward, unlike the record
    w.Number(quest.reward);
    // Saved as the enumerator's number, so renumbering QuestScope or QuestState would change the
    // meaning of existing saves.
    w.Number(static_cast<uint32_t>(quest.scope));
    w.Number(quest.seniorTerms);
    w.Number(static_cast<uint32_t>(quest.state));
    w.Number(quest.stageIndex);
    w.Number(quest.acceptedAt.day);
    w.Number(quest.acceptedAt.second);
    w.Number(quest.deadlineAt.day);
    w.Number(quest.deadlineAt.second);
    w.Number(quest.stages.size());
    w.EndLine();
    for (const QuestStage& stage : quest.stages) {
        w.Quoted(stage.text);
        w.Number(stage.objectives.size());
        w.EndLine();
        for (const QuestObjective& objective : stage.objectives) {
            w.Number(objective.kind);
            w.Number(objective.residentId);
            w.Number(objective.buildingId);
            w.Number(objective.settlementId);
            w.Quoted(objective.itemId);
            w.Number(objective.quantity);
            w.Number(objective.carriedItemId);
            w.Flag(objective.done);
            w.EndLine();
        }
    }
    // The contract line comes last, so the older forms are the same sequence cut off after the
    // stages, apart from the faction.
    w.Quoted(ContractText(quest));
    w.EndLine();
}

// ---- Reading ----

bool IsSpace(char c) {
    // Compares characters directly, so the result depends on no locale and bytes above 127 need no
    // cast, as std::isspace would.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Items of the text over a bounded view. Numbers are decimal with an
// optional sign as a stream reads them, except that an unsigned item with a
// '-' is refused: the writer never writes one, and wrapping "-1" round to the
// largest value would plant a spent id counter or a huge count.
class TextReader {
public:
    // Keeps only pointers into the text, so the bytes behind the view must outlive the reader.
    explicit TextReader(std::string_view text) : pos_(text.data()), end_(text.data() + text.size()) {}

    // Writes `out` only on success, but the position may have moved on failure, so a failed read
    // cannot be retried as something else. The limit comes from T: a 32-bit field refuses
    // 4294967296 instead of cutting it down to 0.
    template <std::unsigned_integral T>
    bool Unsigned(T& out) {
        SkipSpace();
        if (pos_ != end_ && *pos_ == '+') ++pos_;
        uint64_t value = 0;
        if (!Digits(std::numeric_limits<T>::max(), value)) return false;
        out = static_cast<T>(value);
        return true;
    }

    bool Signed(int64_t& out) {
        SkipSpace();
        bool negative = false;
        if (pos_ != end_ && (*pos_ == '+' || *pos_ == '-')) negative = *pos_++ == '-';
        constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        uint64_t magnitude = 0;
        // The negative range reaches one further than the positive, hence the larger limit after a
        // minus sign.
        if (!Digits(negative ? kMax + 1 : kMax, magnitude)) return false;
        // Negates while still unsigned. For -9223372036854775808 the magnitude does not fit in
        // int64_t, so converting first and negating afterwards would overflow.
        out = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
        return true;
    }

    // "0" or "1".
    bool Flag(bool& out) {
        uint32_t value = 0;
        if (!Unsigned(value) || value > 1) return false;
        out = value == 1;
        return true;
    }

    // A double-quoted text with backslash escapes, or else one word up to the
    // next white space. Running out inside the quotes fails.
    bool Quoted(std::string& out) {
        SkipSpace();
        // Nothing left is a failure, whereas a quoted empty text succeeds with an empty string.
        if (pos_ == end_) return false;
        out.clear();
        if (*pos_ != '"') {
            const char* start = pos_;
            while (pos_ != end_ && !IsSpace(*pos_)) ++pos_;
            out.assign(start, pos_);
            return true;
        }
        ++pos_;
        while (pos_ != end_) {
            char c = *pos_++;
            if (c == '"') return true;
            // Whatever follows the backslash is taken as it stands, so \n yields the letter n.
            // Line breaks inside a text are stored as raw bytes and need no escape.
            if (c == '\\') {
                if (pos_ == end_) return false;
                c = *pos_++;
            }
            out.push_back(c);
        }
        return false;
    }

    void SkipWord() {
        SkipSpace();
        while (pos_ != end_ && !IsSpace(*pos_)) ++pos_;
    }

    bool AtEnd() {
        SkipSpace();
        return pos_ == end_;
    }

private:
    void SkipSpace() {
        while (pos_ != end_ && IsSpace(*pos_)) ++pos_;
    }

    // At least one digit, the value at most `limit`; stops at the first
    // character that is not a digit, as a stream does.
    bool Digits(uint64_t limit, uint64_t& value) {
        // Also where a '-' before an unsigned item is refused, since it is not a digit.
        if (pos_ == end_ || !IsDigit(*pos_)) return false;
        value = 0;
        while (pos_ != end_ && IsDigit(*pos_)) {
            const uint64_t digit = static_cast<uint64_t>(*pos_++ - '0');
            // Tests before multiplying, so `value` cannot overflow. With limit 255 and value 25,
            // digit 5 gives (255 - 5) / 10 = 25 and passes, while digit 6 gives 249 / 10 = 24 and
            // is refused. The limit must be at least 9, or the subtraction could wrap.
            if (value > (limit - digit) / 10) return false;
            value = value * 10 + digit;
        }
        return true;
    }

    const char* pos_;
    const char* end_;
};

// Makes no range check; QuestValid later compares the scope and state with their highest number.
template <typename Enum>
bool ReadEnum(TextReader& in, Enum& out) {
    uint32_t value = 0;
    if (!in.Unsigned(value)) return false;
    out = static_cast<Enum>(value);
    return true;
}

// The limit is applied before any loop runs, so a damaged count fails here instead of driving a
// long read. The value is narrowed to size_t only after that check.
bool ReadCount(TextReader& in, size_t limit, size_t& count) {
    uint64_t value = 0;
    if (!in.Unsigned(value) || value > limit) return false;
    count = static_cast<size_t>(value);
    return true;
}

// Only reads the numbers. Whether they form a real date is checked in QuestValid, and only for
// quests that are no longer offers.
bool ReadDate(TextReader& in, GameDate& date) {
    return in.Signed(date.day) && in.Unsigned(date.second);
}

bool ReadObjective(TextReader& in, QuestObjective& o) {
    // The && chain runs left to right and stops at the first failure, so the order of the operands
    // is the order of items in the text.
    return in.Unsigned(o.kind) && in.Unsigned(o.residentId) && in.Unsigned(o.buildingId) &&
           in.Unsigned(o.settlementId) && in.Quoted(o.itemId) && in.Unsigned(o.quantity) &&
           in.Unsigned(o.carriedItemId) && in.Flag(o.done);
}

// Appends to the stage's objectives, so the caller must pass a fresh stage.
bool ReadStage(TextReader& in, QuestStage& stage) {
    size_t count = 0;
    if (!in.Quoted(stage.text) || !ReadCount(in, kMaxStageObjectives, count)) return false;
    for (size_t i = 0; i < count; ++i) {
        QuestObjective objective;
        if (!ReadObjective(in, objective)) return false;
        stage.objectives.push_back(std::move(objective));
    }
    return true;
}

// The inner reader of a contract line: every field, the lists without
// repeats, the contract rules, and nothing but white space after.
bool ParseContractText(std::string_view text, Quest& quest) {
    // Everything goes into a separate record first, so `quest` keeps its contract fields untouched
    // when any item or rule fails.
    Quest contract;
    TextReader in(text);
    if (!(in.Unsigned(contract.kind) && in.Unsigned(contract.organisation) && in.Unsigned(contract.targetId) &&
          in.Unsigned(contract.contactId) && in.Unsigned(contract.boundItemId) && in.Unsigned(contract.proofPay) &&
          in.Unsigned(contract.proofPaid) && in.Flag(contract.residentThanked) && in.Flag(contract.objectIssued) &&
          in.Flag(contract.rewardGranted) && in.Flag(contract.failureProcessed) && in.Flag(contract.withdrawn) &&
          in.Quoted(contract.outcome))) {
        return false;
    }
    size_t count = 0;
    if (!ReadCount(in, kMaxContractListEntries, count)) return false;
    for (size_t i = 0; i < count; ++i) {
        uint64_t key = 0;
        if (!in.Unsigned(key)) return false;
        contract.designatedCreatures.push_back(key);
    }
    if (!ReadCount(in, kMaxContractListEntries, count)) return false;
    for (size_t i = 0; i < count; ++i) {
        uint64_t itemId = 0;
        uint64_t creature = 0;
        if (!in.Unsigned(itemId) || !in.Unsigned(creature)) return false;
        // The insertion reports false when the item id is already present, so a repeated id fails
        // the whole line: "2 5 9 5 9" is two pairs with the same id 5 and is refused.
        if (!contract.issuedProofs.emplace(itemId, creature).second) return false;
    }
    if (!ReadCount(in, kMaxContractListEntries, count)) return false;
    for (size_t i = 0; i < count; ++i) {
        uint64_t key = 0;
        if (!in.Unsigned(key) || !contract.paidProofs.insert(key).second) return false;
    }
    if (!ContractFieldsValid(contract) || !in.AtEnd()) return false;

    // Copies just the contract fields, because `quest` already holds its id, texts and stages. A
    // new contract field must be added to ContractText, to the reads above and to this list; if it
    // is left out here, it is read and then lost.
    quest.kind = contract.kind;
    quest.organisation = contract.organisation;
    quest.targetId = contract.targetId;
    quest.contactId = contract.contactId;
    quest.boundItemId = contract.boundItemId;
    quest.proofPay = contract.proofPay;
    quest.proofPaid = contract.proofPaid;
    quest.residentThanked = contract.residentThanked;
    quest.objectIssued = contract.objectIssued;
    quest.rewardGranted = contract.rewardGranted;
    quest.failureProcessed = contract.failureProcessed;
    quest.withdrawn = contract.withdrawn;
    quest.outcome = std::move(contract.outcome);
    quest.designatedCreatures = std::move(contract.designatedCreatures);
    quest.issuedProofs = std::move(contract.issuedProofs);
    quest.paidProofs = std::move(contract.paidProofs);
    return true;
}

enum class TextForm { Current, WithFaction, Headerless };

// Fills `q` as it goes and may leave it half read on failure; ReadText then drops it with the rest
// of its scratch log.
bool ReadQuest(TextReader& in, TextForm form, Quest& q) {
    if (!(in.Unsigned(q.id) && in.Quoted(q.templateId) && in.Quoted(q.title) && in.Quoted(q.description) &&
          in.Quoted(q.giverName) && in.Quoted(q.giverBuildingName) && in.Quoted(q.recipientName) &&
          in.Quoted(q.recipientBuildingName) && in.Quoted(q.settlementName) && in.Unsigned(q.giverId) &&
          in.Unsigned(q.giverBuildingId) && in.Unsigned(q.giverSettlementId))) {
        return false;
    }
    // The headerless form has no such item, so it must not be read there: the reward would be
    // taken as the faction and all that follows would shift by one.
    if (form != TextForm::Headerless && !in.Unsigned(q.factionId)) return false;
    size_t stageCount = 0;
    if (!(in.Unsigned(q.reward) && ReadEnum(in, q.scope) && in.Unsigned(q.seniorTerms) && ReadEnum(in, q.state) &&
          in.Unsigned(q.stageIndex) && ReadDate(in, q.acceptedAt) && ReadDate(in, q.deadlineAt) &&
          ReadCount(in, kMaxQuestStages, stageCount))) {
        return false;
    }
    for (size_t i = 0; i < stageCount; ++i) {
        QuestStage stage;
        if (!ReadStage(in, stage)) return false;
        q.stages.push_back(std::move(stage));
    }
    // The older forms end here, and their contract fields keep the defaults of a new Quest.
    // Validate still applies the contract rules to those.
    if (form != TextForm::Current) return true;
    std::string contract;
    return in.Quoted(contract) && ParseContractText(contract, q);
}

}  // namespace

std::string QuestLog::WriteText() const {
    TextWriter w;
    // An empty log is written without the header, for example "1 0" for a new one. ReadText takes
    // it as the headerless form, which makes no difference with no quests to read, and the next id
    // survives.
    if (quests.empty()) {
        w.Number(nextId);
        w.Number(0);
        w.EndLine();
        return w.Take();
    }
    // The header stays outside the writer and brings its own space, since the writer puts none
    // before the first item of a line.
    std::string text = "Q3 ";
    w.Number(nextId);
    w.Number(quests.size());
    w.EndLine();
    for (const Quest& quest : quests) WriteQuest(w, quest);
    return text + w.Take();
}

bool QuestLog::ReadText(std::string_view text, std::string& error) {
    TextForm form = TextForm::Headerless;
    // The header must be the very first bytes, space included. Otherwise the text counts as
    // headerless, and the first number read then fails on the letter Q.
    if (text.starts_with("Q3 ")) {
        form = TextForm::Current;
    } else if (text.starts_with("Q2 ")) {
        form = TextForm::WithFaction;
    }
    TextReader in(text);
    if (form != TextForm::Headerless) in.SkipWord();

    // Built apart from the live log, so any failed return below leaves `*this` as it was.
    QuestLog scratch;
    size_t count = 0;
    if (!in.Unsigned(scratch.nextId) || !ReadCount(in, kMaxQuests, count)) return false;
    for (size_t i = 0; i < count; ++i) {
        Quest quest;
        if (!ReadQuest(in, form, quest)) return false;
        scratch.quests.push_back(std::move(quest));
    }
    // Runs before the check for trailing text, so a valid log followed by extra items returns
    // false with `error` emptied.
    if (!scratch.Validate(error)) return false;
    if (!in.AtEnd()) return false;
    *this = std::move(scratch);
    return true;
}

}  // namespace vantrel
