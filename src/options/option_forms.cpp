#include "options/option_forms.h"

namespace launcher {

namespace {

bool isFileBlank(char c) { return c == ' ' || c == '\t' || c == '\f'; }

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// What isspace() takes for white space in the C locale.
bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

char escaped(char c) {
  switch (c) {
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    case 'f':
      return '\f';
    default:
      return c;
  }
}

// The reader of an argument file: where it stands in the text and what it
// has gathered of the current word. The states follow the java command's
// own reader, so that one file gives both the same options, down to its
// odd cases (a # inside a word, a quote left open at the end).
class ArgumentFileReader {
public:
  explicit ArgumentFileReader(const std::string& content) : text_(content) {}

  std::vector<std::string> options() {
    std::vector<std::string> options;
    std::string option;
    while (next(option)) {
      options.push_back(option);
    }
    // A word that the end of the file cuts off still counts, quoted or not,
    // when anything of it was read; a comment or a line joined to nothing
    // does not.
    if ((state_ == State::InWord || state_ == State::InQuote) && hasPieces_) {
      options.push_back(word_);
    }
    return options;
  }

private:
  enum class State { FindNext, InComment, InQuote, InEscape, SkipLeadingBlanks, InWord };

  static constexpr std::size_t kBlockSize = 4096;

  // The next complete word, which a blank or line end closes; false at the
  // end of the text, with any unfinished word in word_.
  bool next(std::string& option) {
    std::size_t anchor = at_;
    for (; at_ < text_.size(); ++at_) {
      // The java command reads the file in blocks and keeps what it has of
      // a word at the end of each; only a # inside the word tells the
      // difference, as it drops the part read since the block began.
      if (at_ % kBlockSize == 0 && anchor < at_ &&
          (state_ == State::InWord || state_ == State::InQuote)) {
        addPiece(text_.substr(anchor, at_ - anchor));
        anchor = at_;
      }
      char c = text_[at_];
      if (state_ == State::FindNext || state_ == State::SkipLeadingBlanks) {
        while (isFileBlank(c) || isLineEnd(c)) {
          if (++at_ >= text_.size()) {
            return false;
          }
          c = text_[at_];
        }
        state_ = state_ == State::FindNext ? State::InWord : State::InQuote;
        anchor = at_;
      } else if (state_ == State::InEscape) {
        if (isLineEnd(c)) {
          state_ = State::SkipLeadingBlanks;
        } else {
          addPiece(std::string(1, escaped(c)));
          state_ = State::InQuote;
        }
        anchor = at_ + 1;
        continue;
      } else if (state_ == State::InComment) {
        while (!isLineEnd(c)) {
          if (++at_ >= text_.size()) {
            return false;
          }
          c = text_[at_];
        }
        anchor = at_ + 1;
        state_ = State::FindNext;
        continue;
      }

      if (isFileBlank(c) && state_ == State::InQuote) {
        continue;
      }
      if (isFileBlank(c) || isLineEnd(c)) {
        option = word_ + text_.substr(anchor, at_ - anchor);
        word_.clear();
        hasPieces_ = false;
        ++at_;
        state_ = State::FindNext;
        return true;
      }
      if (c == '#' && state_ != State::InQuote) {
        state_ = State::InComment;
        anchor = at_ + 1;
      } else if (c == '\\' && state_ == State::InQuote) {
        addPiece(text_.substr(anchor, at_ - anchor));
        state_ = State::InEscape;
        anchor = at_ + 1;
      } else if ((c == '"' || c == '\'') && (state_ != State::InQuote || quote_ == c)) {
        if (anchor != at_) {
          addPiece(text_.substr(anchor, at_ - anchor));
        }
        anchor = at_ + 1;
        if (state_ == State::InWord) {
          quote_ = c;
          state_ = State::InQuote;
        } else {
          state_ = State::InWord;
        }
      }
    }
    if ((state_ == State::InWord || state_ == State::InQuote) && anchor < text_.size()) {
      addPiece(text_.substr(anchor));
    }
    return false;
  }

  void addPiece(const std::string& piece) {
    word_ += piece;
    hasPieces_ = true;
  }

  const std::string& text_;
  std::size_t at_ = 0;
  State state_ = State::FindNext;
  char quote_ = '"';
  std::string word_;
  // Whether word_ was given a piece the way the java command counts them:
  // an empty pair of quotes gives none, the text before an escape always one.
  bool hasPieces_ = false;
};

struct SpacedOption {
  const char* name;
  const char* joinedName;
};

// The java command's options whose value may follow as the next word, and
// the name the VM knows them by.
const SpacedOption kSpacedOptions[] = {
    {"--module-path", "--module-path"},
    {"-p", "--module-path"},
    {"--upgrade-module-path", "--upgrade-module-path"},
    {"--add-modules", "--add-modules"},
    {"--enable-native-access", "--enable-native-access"},
    {"--limit-modules", "--limit-modules"},
    {"--add-exports", "--add-exports"},
    {"--add-opens", "--add-opens"},
    {"--add-reads", "--add-reads"},
    {"--patch-module", "--patch-module"},
};

}  // namespace

std::vector<std::string> splitArgumentFile(const std::string& content) {
  return ArgumentFileReader(content).options();
}

bool splitEnvironmentOptions(const std::string& text, std::vector<std::string>& options) {
  options.clear();
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && isWhiteSpace(text[at])) {
      ++at;
    }
    if (at == text.size()) {
      break;
    }
    std::string option;
    while (at < text.size() && !isWhiteSpace(text[at])) {
      const char c = text[at++];
      if (c != '"' && c != '\'') {
        option += c;
        continue;
      }
      const std::size_t close = text.find(c, at);
      if (close == std::string::npos) {
        return false;
      }
      option += text.substr(at, close - at);
      at = close + 1;
    }
    options.push_back(option);
  }
  return true;
}

void joinSpacedOptions(std::vector<std::string>& options, std::size_t from) {
  std::vector<std::string> joined(options.begin(),
                                  options.begin() + static_cast<std::ptrdiff_t>(from));
  for (std::size_t i = from; i < options.size(); ++i) {
    const SpacedOption* spaced = nullptr;
    for (const SpacedOption& candidate : kSpacedOptions) {
      if (options[i] == candidate.name) {
        spaced = &candidate;
      }
    }
    if (spaced != nullptr && i + 1 < options.size()) {
      joined.push_back(std::string(spaced->joinedName) + "=" + options[i + 1]);
      ++i;
    } else {
      joined.push_back(options[i]);
    }
  }
  options = std::move(joined);
}

}  // namespace launcher
