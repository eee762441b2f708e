// tavo-mkdb: builds an encrypted database file from tab-separated table sources.
//
//   TAVO_DB_KEY=<key> tavo-mkdb OUTPUT [--default-from COLUMN] TABLE:KEYTYPE:SOURCE.tsv ...
//
// Each source is UTF-8 text. Its first line names the columns; the first column is the table's key,
// of KEYTYPE "integer" or "text", with a unique index named "TABLE.KEY". Every other line is one row
// with exactly as many cells as there are columns. Blank lines and lines starting with "#" are
// comments. Inside a cell, "\n", "\t" and "\\" stand for a line break, a tab and a backslash; an empty
// cell is null. With --default-from, a column "Default" is inserted at ordinal 3, a copy of COLUMN.
// The output is written beside its final name and renamed over it when complete.

#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The tool's own error type. main prints its text after "tavo-mkdb: " and exits with status 1.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One TABLE:KEYTYPE:SOURCE argument after parsing.
struct TableSource {
    std::string table;
    bool integerKey = true;
    std::string path;
};

using Row = std::vector<std::optional<std::string>>;

// The header names and the data rows. readSource makes every row exactly as long as the list of
// columns.
struct Table {
    std::vector<std::string> columns;
    std::vector<Row> rows;
};

// Every tab starts a new cell: "a\t\tb" gives a, an empty cell and b; a trailing tab gives an
// empty last cell; a line without tabs is one cell. When find returns npos, substr takes the rest
// of the line.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::string::size_type start = 0;
    for (;;) {
        const auto tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos)
            return cells;
        start = tab + 1;
    }
}

std::string unescape(const std::string& cell, const std::string& where) {
    std::string out;
    for (std::string::size_type i = 0; i < cell.size(); ++i) {
        if (cell[i] != '\\') {
            out += cell[i];
            continue;
        }
        // The backslash is skipped and the next character picks the replacement, so "a\nb" written
        // with a backslash becomes a, a line break, then b.
        if (++i == cell.size())
            throw Failure(where + ": a cell ends with a lone backslash");
        switch (cell[i]) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                throw Failure(where + ": unknown escape \\" + std::string(1, cell[i]));
        }
    }
    return out;
}

bool isInteger(const std::string& text) {
    if (text.empty())
        return false;
    // An optional leading minus followed by at least one digit: "-12" and "007" pass, while "-",
    // "+5" and "1.0" do not.
    const std::string::size_type first = text[0] == '-' ? 1 : 0;
    if (first == text.size())
        return false;
    for (auto i = first; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

Table readSource(const TableSource& source) {
    // Binary mode keeps the bytes as they are; the carriage return at the end of CRLF lines is
    // removed below.
    std::ifstream in(source.path, std::ios::binary);
    if (!in)
        throw Failure(source.path + ": cannot be read");
    Table table;
    std::set<std::string> keys;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // The count includes every physical line, comments and blanks as well, so each message
        // points at the real line in the file.
        const std::string where = source.path + ":" + std::to_string(number);
        const std::vector<std::string> cells = splitTabs(line);
        // The first line that is neither blank nor a comment is the header, and its cells are
        // taken without unescaping.
        if (table.columns.empty()) {
            table.columns = cells;
            continue;
        }
        if (cells.size() != table.columns.size())
            throw Failure(where + ": " + std::to_string(cells.size()) + " cells for " +
                          std::to_string(table.columns.size()) + " columns");
        // For integer keys this check comes first, so an empty integer key is reported as not an
        // integer.
        if (source.integerKey && !isInteger(cells[0]))
            throw Failure(where + ": the key is not an integer");
        if (cells[0].empty())
            throw Failure(where + ": empty key");
        // Duplicates are detected on the raw cell text, before unescaping.
        if (!keys.insert(cells[0]).second)
            throw Failure(where + ": key " + cells[0] + " given twice");
        Row row;
        for (const std::string& cell : cells) {
            // An empty cell becomes nullopt, which insertRows binds as null. An escaped value such
            // as a doubled backslash is not empty, so it stays text.
            if (cell.empty())
                row.emplace_back();
            else
                row.emplace_back(unescape(cell, where));
        }
        table.rows.push_back(std::move(row));
    }
    // A source that holds only comments or blank lines has no header and is refused.
    if (table.columns.empty())
        throw Failure(source.path + ": no header line");
    return table;
}

void insertDefaultColumn(Table& table, const std::string& from, const std::string& path) {
    std::size_t source = 0;
    while (source < table.columns.size() && table.columns[source] != from) ++source;
    if (source == table.columns.size())
        throw Failure(path + ": no column " + from + " to copy as Default");
    // Position 3 must exist before the insert. With columns Id, A, B, Fr and COLUMN Fr, the result
    // is Id, A, B, Default, Fr.
    if (table.columns.size() < 3)
        throw Failure(path + ": a text table needs its key and two free columns");
    table.columns.insert(table.columns.begin() + 3, "Default");
    for (Row& row : table.rows) {
        // The copy is taken before the insert, while source still indexes the original row.
        const std::optional<std::string> copy = row[source];
        row.insert(row.begin() + 3, copy);
    }
}

std::string quoted(const std::string& name) {
    // Embedded quotes are doubled, so ab"c becomes "ab""c".
    std::string out = "\"";
    for (const char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

// Owns one database connection. Copying is deleted so the handle is closed only once, by the
// destructor.
class Db {
public:
    explicit Db(const std::string& path) {
        // fail reads its message from db_, which sqlite3_open_v2 can set even when opening fails.
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
            fail("open " + path);
    }
    ~Db() { sqlite3_close(db_); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // run calls this right after opening and before any statement, since SQLCipher expects the key
    // before the database is used.
    void key(const std::string& key) {
        if (sqlite3_key(db_, key.data(), int(key.size())) != SQLITE_OK)
            fail("key");
    }
    void exec(const std::string& sql) {
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql);
    }
    void insertRows(const std::string& table, const Table& content) {
        std::string sql = "INSERT INTO " + quoted(table) + " VALUES (";
        // One placeholder per column: three columns give VALUES (?, ?, ?).
        for (std::size_t i = 0; i < content.columns.size(); ++i) sql += i ? ", ?" : "?";
        sql += ")";
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            fail(sql);
        for (const Row& row : content.rows) {
            // One prepared statement serves every row. reset readies it for the next step, and
            // every parameter is bound again because each row has as many cells as there are
            // placeholders.
            sqlite3_reset(statement);
            for (std::size_t i = 0; i < row.size(); ++i) {
                const int index = int(i + 1);
                // The INTEGER key column turns the text of an integer into a number.
                if (!row[i])
                    sqlite3_bind_null(statement, index);
                else
                    sqlite3_bind_text(statement, index, row[i]->c_str(), int(row[i]->size()),
                                      SQLITE_TRANSIENT);
            }
            if (sqlite3_step(statement) != SQLITE_DONE) {
                // The statement is finalized before throwing, so the connection has no open
                // statement when the destructor closes it.
                sqlite3_finalize(statement);
                fail("insert into " + table);
            }
        }
        sqlite3_finalize(statement);
    }

private:
    [[noreturn]] void fail(const std::string& what) { throw Failure(what + ": " + sqlite3_errmsg(db_)); }
    sqlite3* db_ = nullptr;
};

void writeTable(Db& db, const TableSource& source, const Table& content) {
    std::string create = "CREATE TABLE " + quoted(source.table) + " (" + quoted(content.columns[0]) +
                         (source.integerKey ? " INTEGER" : " TEXT") + " NOT NULL";
    for (std::size_t i = 1; i < content.columns.size(); ++i)
        create += ", " + quoted(content.columns[i]) + " TEXT";
    db.exec(create + ")");
    // The unique index also makes the insert fail on a duplicate key.
    db.exec("CREATE UNIQUE INDEX " + quoted(source.table + "." + content.columns[0]) + " ON " +
            quoted(source.table) + " (" + quoted(content.columns[0]) + ")");
    db.insertRows(source.table, content);
}

TableSource parseTableArgument(const std::string& argument) {
    const auto first = argument.find(':');
    // Splits at the first two colons, and the path is everything after the second, so it may
    // itself contain colons: "Texts:text:src/t.tsv" gives table Texts, a text key and path
    // src/t.tsv.
    const auto second = first == std::string::npos ? first : argument.find(':', first + 1);
    if (second == std::string::npos)
        throw Failure("expected TABLE:KEYTYPE:SOURCE, got " + argument);
    const std::string type = argument.substr(first + 1, second - first - 1);
    if (type != "integer" && type != "text")
        throw Failure("key type must be integer or text: " + argument);
    return {argument.substr(0, first), type == "integer", argument.substr(second + 1)};
}

int run(int argc, char** argv) {
    if (argc < 3)
        throw Failure("usage: tavo-mkdb OUTPUT [--default-from COLUMN] TABLE:KEYTYPE:SOURCE ...");
    const std::string output = argv[1];
    std::string defaultFrom;
    std::vector<TableSource> sources;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        // --default-from needs a value after it. Given as the last argument, it is parsed as a
        // table argument and fails because it has no colons.
        if (argument == "--default-from" && i + 1 < argc)
            defaultFrom = argv[++i];
        else
            sources.push_back(parseTableArgument(argument));
    }
    const char* key = std::getenv("TAVO_DB_KEY");
    if (!key || !*key)
        throw Failure("TAVO_DB_KEY is not set: the database key is a build setting");

    const std::string partial = output + ".part";
    // A partial file left by an earlier run is removed so the database starts empty.
    std::remove(partial.c_str());
    {
        Db db(partial);
        db.key(key);
        // All tables are written in one transaction. A Failure before COMMIT leaves the block, and
        // the database is closed with nothing committed.
        db.exec("BEGIN");
        for (const TableSource& source : sources) {
            Table content = readSource(source);
            if (!defaultFrom.empty())
                insertDefaultColumn(content, defaultFrom, source.path);
            writeTable(db, source, content);
        }
        db.exec("COMMIT");
    }
    // Reached only after COMMIT and after the database is closed, so OUTPUT is either replaced by
    // a complete database or left as it was.
    if (std::rename(partial.c_str(), output.c_str()) != 0)
        throw Failure("cannot rename " + partial);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavo-mkdb: %s\n", e.what());
        return 1;
    }
}
