// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "settings/SettingsFormat.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

constexpr char kCarriageReturn = '\x0D';
constexpr char kEndOfContents = '\x1A';

// Exactly these six bytes separate values; 0x85 and 0xA0 are caption bytes like any other.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Walks the contents as text: CR bytes are not there, 0x1A is the end.
class TextCursor {
  public:
    explicit TextCursor(std::string_view contents)
        : text_(contents.substr(0, contents.find(kEndOfContents))) {
        SkipCarriageReturns();
    }

    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return text_[pos_]; }
    void Advance() {
        ++pos_;
        SkipCarriageReturns();
    }
    void SkipSpace() {
        while (!AtEnd() && IsSpace(Peek())) {
            Advance();
        }
    }

  private:
    void SkipCarriageReturns() {
        while (pos_ < text_.size() && text_[pos_] == kCarriageReturn) {
            ++pos_;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// Reads one signed decimal number; false when there is none or it does not fit 32 bits.
bool ReadNumber(TextCursor& in, std::int32_t& out) {
    in.SkipSpace();
    if (in.AtEnd()) {
        return false;
    }
    bool negative = false;
    if (in.Peek() == '+' || in.Peek() == '-') {
        negative = in.Peek() == '-';
        in.Advance();
    }
    if (in.AtEnd() || !IsDigit(in.Peek())) {
        return false;
    }
    // The magnitude is kept below 2^31 + 1 so that any run of digits, leading zeros
    // included, is read without overflowing.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    bool tooLarge = false;
    while (!in.AtEnd() && IsDigit(in.Peek())) {
        magnitude = magnitude * 10 + (in.Peek() - '0');
        if (magnitude > kLimit) {
            tooLarge = true;
            magnitude = kLimit + 1;
        }
        in.Advance();
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (tooLarge || value > std::numeric_limits<std::int32_t>::max() ||
        value < std::numeric_limits<std::int32_t>::min()) {
        return false;
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

// Reads the caption word into a zero-filled buffer; false when only white space is left.
bool ReadCaption(TextCursor& in, char (&caption)[16]) {
    in.SkipSpace();
    if (in.AtEnd()) {
        return false;
    }
    char word[16]{};
    std::size_t length = 0;
    while (!in.AtEnd() && !IsSpace(in.Peek()) && length < kMaxCaptionBytes) {
        word[length++] = in.Peek();
        in.Advance();
    }
    // A zero byte inside the word ends the text the buffer can show; clear what follows
    // it so that two equal captions are equal byte for byte.
    const std::size_t shown = std::strlen(word);
    std::fill(word + shown, word + sizeof word, '\0');
    std::memcpy(caption, word, sizeof word);
    return true;
}

void AppendNumber(std::string& out, std::int32_t value) {
    char digits[16];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    out.append(digits, result.ptr);
}

} // namespace

SettingsValues ParseSettings(std::string_view contents, const SettingsValues& before) {
    SettingsValues values = before;
    TextCursor in(contents);
    for (std::int32_t* field : {&values.savedTop, &values.savedLeft, &values.stayOnTop,
                                &values.hourCount, &values.dateOnHand}) {
        if (!ReadNumber(in, *field)) {
            return values;
        }
    }
    ReadCaption(in, values.handCaption);
    return values;
}

std::string FormatSettings(const SettingsValues& values) {
    std::string out;
    for (const std::int32_t value : {values.savedTop, values.savedLeft, values.stayOnTop,
                                     values.hourCount, values.dateOnHand}) {
        out += out.empty() ? "" : " ";
        AppendNumber(out, value);
    }
    out += "\r\n";
    const char* caption = values.handCaption;
    out.append(caption, std::find(caption, caption + kMaxCaptionBytes, '\0'));
    out += "\r\n";
    return out;
}
