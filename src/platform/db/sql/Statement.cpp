/*
 * Turns statement text into a Statement or Condition, or throws EDatabaseError at the first thing
 * that does not fit. Tokenize runs over the whole text before parsing starts, so a bad character
 * near the end is reported before a grammar error near the beginning. The Parser then walks the
 * token list by recursive descent, one token of lookahead at a time and without backing up. Its
 * position, table name and waiting qualifiers are never reset, so the entry functions build a new
 * Parser for each call. ParameterNames works apart from all this, scanning the raw text so that it
 * can answer for malformed statements too.
 */
#include "Statement.h"

#include "platform/db/EDatabaseError.h"

namespace {

enum class Tok { Name, QuotedName, Text, Number, Param, Symbol, End };

struct Token {
  Tok kind = Tok::End;
  QString text; // name, constant or symbol; for Param the name without the colon
  QString raw;  // as written, for error texts
  int line = 1;
};

[[noreturn]] void Fail(const QString& what) {
  throw EDatabaseError(QStringLiteral("Invalid statement: %1").arg(what));
}

// The End token has no raw text to quote, hence its own wording. Elsewhere raw must be filled in
// before this is called.
[[noreturn]] void Unexpected(const Token& token) {
  if (token.kind == Tok::End) Fail(QStringLiteral("unexpected end of statement"));
  Fail(QStringLiteral("unexpected '%1' in line %2").arg(token.raw).arg(token.line));
}

bool IsNameStart(QChar c) {
  return c.isLetter() || c == '_';
}
bool IsNameChar(QChar c) {
  return c.isLetterOrNumber() || c == '_';
}

// Splits the text into tokens and closes the list with an End token, so the result is never empty,
// even for empty text. The parser's bounds handling relies on that.
std::vector<Token> Tokenize(const QString& text) {
  std::vector<Token> tokens;
  int line = 1;
  for (int i = 0; i < text.size();) {
    const QChar c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
      continue;
    }
    if (c.isSpace()) {
      ++i;
      continue;
    }
    Token token;
    token.line = line;
    const int start = i;
    if (IsNameStart(c)) {
      while (i < text.size() && IsNameChar(text[i]))
        ++i;
      token.kind = Tok::Name;
      token.text = text.mid(start, i - start);
    } else if (c == '\'' || c == '"') {
      ++i;
      QString value;
      bool closed = false;
      while (i < text.size()) {
        if (text[i] == c) {
          if (i + 1 < text.size() && text[i + 1] == c) { // a doubled quote stands for itself
            // With 'it''s' the pair adds one quote to the value and the scan goes on, giving it's.
            // Only a quote not followed by its twin closes the token.
            value += c;
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        value += text[i++];
      }
      if (!closed) Fail(QStringLiteral("unterminated text %1 in line %2").arg(text.mid(start)).arg(line));
      token.kind = c == '\'' ? Tok::Text : Tok::QuotedName; // the parser decides what "..." is
      token.text = value;
    } else if (c == ':') {
      ++i;
      while (i < text.size() && IsNameChar(text[i]))
        ++i;
      token.kind = Tok::Param;
      token.text = text.mid(start + 1, i - start - 1);
      // A colon needs at least one name character after it. The raw text is set here because the
      // common assignment at the end of the loop is not reached.
      if (token.text.isEmpty()) {
        token.raw = ":";
        Unexpected(token);
      }
    } else if (c.isDigit() || (c == '.' && i + 1 < text.size() && text[i + 1].isDigit() &&
                               (tokens.empty() || tokens.back().kind == Tok::Symbol))) {
      // A leading dot begins a number only at the start of the text or after a symbol, as in "=
      // .5"; after a name it stays the separator of a qualifier or extension. This loop also takes
      // "1.2.3" whole, which ParseValue refuses when the conversion fails.
      while (i < text.size() && (text[i].isDigit() || text[i] == '.'))
        ++i;
      token.kind = Tok::Number;
      token.text = text.mid(start, i - start);
      // Digits running into letters, as in 12AB, are refused as one piece, so the error shows 12AB
      // and not just its tail.
      if (i < text.size() && IsNameChar(text[i])) {
        while (i < text.size() && IsNameChar(text[i]))
          ++i;
        token.raw = text.mid(start, i - start);
        Unexpected(token);
      }
    } else {
      // Two-character operators are tried before the single character; otherwise "<=" would arrive
      // as "<" and "=" and match no operator.
      static const QString two[] = {"<>", "<=", ">="};
      token.kind = Tok::Symbol;
      for (const QString& symbol : two)
        if (text.mid(i, 2) == symbol) token.text = symbol;
      if (token.text.isEmpty()) token.text = c;
      i += token.text.size();
      // Checking the first character is enough, since the two-character symbols begin with < or >.
      // A minus sign is not in the set, so number constants are unsigned.
      if (!QStringLiteral("=<>(),.*;").contains(token.text[0])) {
        token.raw = token.text;
        Unexpected(token);
      }
    }
    token.raw = text.mid(start, i - start);
    tokens.push_back(token);
  }
  Token end;
  end.line = line;
  tokens.push_back(end);
  return tokens;
}

class Parser {
public:
  explicit Parser(const QString& text) : tokens_(Tokenize(text)) {}

  // COUNT's field comes before the table is known, so its qualifier waits in qualifiers_ until
  // FROM has been read. In SELECT COUNT(A.X) AS N FROM B, the A is refused only after B is parsed.
  Statement ParseStatement() {
    Statement statement;
    if (Keyword("SELECT")) {
      if (Symbol("*")) {
        statement.kind = StatementKind::SelectAll;
      } else {
        ExpectKeyword("COUNT");
        ExpectSymbol("(");
        statement.kind = StatementKind::SelectCount;
        statement.countField = ParseFieldName(/*qualified=*/true);
        ExpectSymbol(")");
        ExpectKeyword("AS");
        statement.countAlias = ExpectName();
      }
    } else {
      ExpectKeyword("DELETE");
      statement.kind = StatementKind::Delete;
    }
    ExpectKeyword("FROM");
    ParseTable(statement);
    table_ = statement.tableName;
    // A qualifier seen before FROM (in COUNT) is checked now that the table is known.
    for (const QString& qualifier : qualifiers_)
      CheckQualifier(qualifier);
    if (Keyword("WHERE")) statement.where = ParseCondition();
    Symbol(";");
    ExpectEnd();
    return statement;
  }

  // The table name has to be set before the condition is parsed, because qualifiers are checked
  // against it as they are met.
  Condition ParseFilter(const QString& tableName) {
    table_ = tableName;
    Condition condition = ParseCondition();
    ExpectEnd();
    return condition;
  }

private:
  const Token& Peek(int ahead = 0) const {
    const size_t at = std::min(pos_ + ahead, tokens_.size() - 1);
    return tokens_[at];
  }
  // The position stops at the End token, so repeated calls at the end are harmless. The returned
  // reference stays valid because the token list does not change after construction.
  const Token& Take() {
    const Token& token = tokens_[pos_];
    if (pos_ + 1 < tokens_.size()) ++pos_;
    return token;
  }

  static bool IsKeyword(const Token& token, const char* keyword) {
    return token.kind == Tok::Name && token.text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
  }
  // Includes words that no rule here accepts, such as ORDER and JOIN, so they fail where they
  // stand and are not read as names. Quoted tokens are never reserved, so a field called "ORDER"
  // can still be written in quotes.
  static bool IsReserved(const Token& token) {
    for (const char* keyword : {"SELECT", "COUNT", "AS", "FROM", "WHERE", "AND", "DELETE", "OR", "NOT",
                                "ORDER", "BY", "GROUP", "JOIN", "LIKE", "IS", "NULL", "IN"})
      if (IsKeyword(token, keyword)) return true;
    return false;
  }
  // Consumes the token only on a match; otherwise the position is unchanged and the caller can try
  // another alternative. Symbol works the same way.
  bool Keyword(const char* keyword) {
    if (!IsKeyword(Peek(), keyword)) return false;
    Take();
    return true;
  }
  void ExpectKeyword(const char* keyword) {
    if (!Keyword(keyword)) Unexpected(Peek());
  }
  bool Symbol(const char* symbol) {
    if (Peek().kind != Tok::Symbol || Peek().text != QLatin1String(symbol)) return false;
    Take();
    return true;
  }
  void ExpectSymbol(const char* symbol) {
    if (!Symbol(symbol)) Unexpected(Peek());
  }
  QString ExpectName() {
    if (Peek().kind != Tok::Name || IsReserved(Peek())) Unexpected(Peek());
    return Take().text;
  }
  void ExpectEnd() {
    if (Peek().kind != Tok::End) Unexpected(Peek());
  }

  void ParseTable(Statement& statement) {
    // Either kind of quote is accepted for a file name, which is then used as written, with no
    // extension added.
    if (Peek().kind == Tok::QuotedName || Peek().kind == Tok::Text) {
      statement.fileName = Take().text;
    } else {
      statement.fileName = ExpectName();
      if (Symbol("."))
        statement.fileName += '.' + ExpectName();
      else
        statement.fileName += QStringLiteral(".DB");
    }
    const int dot = statement.fileName.lastIndexOf('.');
    // The stem ends at the last dot: PISMA.DB gives PISMA. A dot in first place does not count, so
    // ".DB" stays whole and the stem is not empty.
    statement.tableName = dot > 0 ? statement.fileName.left(dot) : statement.fileName;
    if (statement.tableName.isEmpty()) Fail(QStringLiteral("empty table name"));
  }

  void CheckQualifier(const QString& qualifier) {
    if (!table_.isEmpty() && qualifier.compare(table_, Qt::CaseInsensitive) != 0)
      Fail(QStringLiteral("unknown table '%1'").arg(qualifier));
  }

  // field := name | "quoted name" | table '.' ( name | "quoted name" )
  QString ParseFieldName(bool qualified) {
    const Token& first = Peek();
    // A quoted name ends the field at once, so a qualifier itself cannot be quoted.
    if (first.kind == Tok::QuotedName) return Take().text;
    const QString name = ExpectName();
    if (!qualified || !Symbol(".")) return name;
    // An empty table name means "not known yet" before FROM, but "any table" within a condition.
    // Only the first case is queued; the second goes to CheckQualifier, which lets it pass.
    if (table_.isEmpty() && !parsingCondition_)
      qualifiers_.push_back(name);
    else
      CheckQualifier(name);
    if (Peek().kind == Tok::QuotedName) return Take().text;
    return ExpectName();
  }

  Condition ParseCondition() {
    parsingCondition_ = true;
    Condition condition;
    do {
      Comparison comparison;
      comparison.field = ParseFieldName(/*qualified=*/true);
      comparison.op = ParseOperator();
      comparison.value = ParseValue();
      condition.push_back(comparison);
    } while (Keyword("AND"));
    return condition;
  }

  CompareOp ParseOperator() {
    const Token& token = Peek();
    if (token.kind == Tok::Symbol) {
      static const std::pair<const char*, CompareOp> ops[] = {
          {"=", CompareOp::Equal},   {"<>", CompareOp::NotEqual},  {"<", CompareOp::Less},
          {">", CompareOp::Greater}, {"<=", CompareOp::LessEqual}, {">=", CompareOp::GreaterEqual}};
      // Whole tokens are compared, so the order of this table does not matter: "<" cannot match
      // the start of "<=".
      for (const auto& [symbol, op] : ops)
        if (token.text == QLatin1String(symbol)) {
          Take();
          return op;
        }
    }
    Unexpected(token);
  }

  Operand ParseValue() {
    const Token& token = Peek();
    Operand operand;
    switch (token.kind) {
    case Tok::Text:
    case Tok::QuotedName: // a double-quoted token in the value position is a text constant
      operand.kind = Operand::Kind::Text;
      operand.text = token.text;
      break;
    case Tok::Number: {
      bool ok = false;
      // The conversion always expects a dot as decimal point, whatever the user's locale. The text
      // is kept beside the number, exactly as written.
      operand.number = token.text.toDouble(&ok);
      if (!ok) Unexpected(token);
      operand.kind = Operand::Kind::Number;
      operand.text = token.text;
      break;
    }
    case Tok::Param:
      operand.kind = Operand::Kind::Param;
      operand.text = token.text;
      break;
    default:
      Unexpected(token);
    }
    // The token is consumed only after it was accepted, so an error above still names it.
    Take();
    return operand;
  }

  std::vector<Token> tokens_;
  size_t pos_ = 0;
  QString table_;
  std::vector<QString> qualifiers_;
  bool parsingCondition_ = false;
};

} // namespace

Statement ParseStatement(const QString& text) {
  return Parser(text).ParseStatement();
}

Condition ParseCondition(const QString& text, const QString& tableName) {
  return Parser(text).ParseFilter(tableName);
}

// Keeps the spelling of the first appearance: "A = :Od AND B = :OD" gives just Od. Names end by
// the same character test as in Tokenize, so both agree on where a parameter stops.
std::vector<QString> ParameterNames(const QString& text) {
  std::vector<QString> names;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == '\'' || c == '"') {
      // A doubled quote needs no special case: 'it''s' is skipped as two quoted stretches, 'it'
      // and 's'. An unclosed quote ends the search, and the names found so far are returned.
      const int close = text.indexOf(c, i + 1);
      if (close < 0) break;
      i = close;
    } else if (c == ':') {
      int j = i + 1;
      while (j < text.size() && IsNameChar(text[j]))
        ++j;
      const QString name = text.mid(i + 1, j - i - 1);
      bool known = name.isEmpty();
      for (const QString& seen : names)
        known = known || seen.compare(name, Qt::CaseInsensitive) == 0;
      if (!known) names.push_back(name);
      // Steps back by one because the loop's own increment follows; the character after the name
      // may be a quote or another colon.
      i = j - 1;
    }
  }
  return names;
}
