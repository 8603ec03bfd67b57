// The engines' dialects and locations, seen from the shared side: what the translator writes for
// each engine calls only what that engine has (the embedded engine runs it; the server's function
// script defines it), the typed errors carry their kinds, and a location answers for its engine.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sql/database.h"
#include "sql/locations.h"
#include "sql/sql_error.h"
#include "sql/translator.h"
#include "support/scratch_dir.h"

namespace quillon::sql {
namespace {

// Statements that reach every hook of a dialect: names, temporary objects, helper functions and
// the calls mapped onto the engine's own, CONVERT and CAST to each kind of type, LIKE and
// COLLATE, a CASE mixing a text literal with numbers, recursion, and column definitions.
const std::vector<std::string>& corpus() {
  static const std::vector<std::string> statements{
      "select isnull(a, 0), len(b), charindex('x', b), left(b, 2), right(b, 2), "
      "substring(b, 1, 2), round(c, 1), ceiling(c), year(d), month(d), day(d) "
      "from t",
      "select getdate(), getutcdate(), newid(), db_name(), object_id('t'), "
      "objectproperty(object_id('t'), 'IsUserTable')",
      "select dateadd(day, 1, d), datediff(day, d, d), datepart(month, d), datename(month, d) "
      "from t",
      "select convert(varchar(10), d, 120), convert(int, c), convert(decimal(10,2), c), "
      "convert(money, c), convert(float, c), convert(bit, a), convert(datetime, '2026-12-05'), "
      "convert(date, d), convert(time, '09:05'), cast(b as varbinary(10)), "
      "cast(b as nvarchar), cast(newid() as uniqueidentifier) from t",
      "select a + c, a ^ a, b + 'x' from t",
      "select round(isnull(c, 0) - isnull(a, 0), 2), round(c - round(c, 1), 2), "
      "round(a - round(a, 0), 0) from t",
      "select case when a = 1 then '' else c end from t",
      "select count(*) from t where b like 'a\\b%' and b collate Chinese_PRC_CI_AS = 'x' and "
      "b collate Chinese_PRC_CS_AS <> 'y'",
      "select @@identity, @@rowcount",
      "with r(n) as (select 1 union all select n + 1 from r where n < 5) select n from r",
      "create table #w (id int identity(1,1), b varchar(20) null, d datetime, "
      "c decimal(10,2) default 0, e nvarchar(8) collate Chinese_PRC_CI_AS)",
      "create index ix_w on #w (b)",
      "alter table t add e nvarchar(10) null",
      "create view v_t as select a, b from t",
      "drop index ix_w on #w",
  };
  return statements;
}

std::string translated(const std::string& statement, Engine engine) {
  std::string out;
  for (const Op& op : Translator::translateUncached(statement, engine)) out += op.sql + "\n";
  return out;
}

// The names `pattern` (one group) finds in `text`.
std::set<std::string> namesIn(const std::string& text, const std::regex& pattern) {
  std::set<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it)
    out.insert((*it)[1].str());
  return out;
}

TEST(Dialect, EachEngineIsWrittenOnlyItsOwnHelpers) {
  for (const std::string& statement : corpus()) {
    const std::string embedded = translated(statement, Engine::SQLite);
    const std::string server = translated(statement, Engine::PostgreSQL);
    EXPECT_EQ(embedded.find("tsql."), std::string::npos) << statement << "\n" << embedded;
    EXPECT_EQ(server.find("tsql_"), std::string::npos) << statement << "\n" << server;
    EXPECT_FALSE(std::regex_search(server, std::regex(R"((^|[^_])temp\.)"))) << statement << "\n"
                                                                             << server;
  }
}

TEST(Dialect, TheServerIsWrittenOnlyWhatItsFunctionScriptDefines) {
  std::ifstream in(std::string(QUILLON_SOURCE_DIR) + "/src/sql/pg/pg_functions.sql");
  ASSERT_TRUE(in) << "the server function script is not where the build says";
  std::stringstream script;
  script << in.rdbuf();
  const std::set<std::string> defined =
      namesIn(script.str(), std::regex(R"((?:FUNCTION|VIEW|DOMAIN) tsql\.([a-z_]+))"));
  std::set<std::string> used;
  for (const std::string& statement : corpus()) {
    for (const std::string& name :
         namesIn(translated(statement, Engine::PostgreSQL), std::regex(R"(tsql\.([a-z_]+))")))
      used.insert(name);
  }
  // The corpus reaches most of the helpers: a dialect that stopped calling them would show here.
  EXPECT_GE(used.size(), 20u);
  for (const std::string& name : used) EXPECT_TRUE(defined.contains(name)) << "tsql." << name;
}

TEST(Dialect, TheEmbeddedEngineRunsWhatIsWrittenForIt) {
  auto db = Database::open(":memory:");
  db->execute("create table t (a int, b varchar(20), c decimal(10,2), d datetime)");
  db->execute("insert into t (a, b, c, d) values (1, 'ab\\cd', 2.5, '2026-12-05')");
  for (const std::string& statement : corpus()) {
    try {
      db->execute(statement);
    } catch (const SqlError& e) {
      ADD_FAILURE() << statement << "\n"
                    << translated(statement, Engine::SQLite) << "\n"
                    << e.description();
    }
  }
}

TEST(Dialect, ErrorsCarryTheirKind) {
  auto db = Database::open(":memory:");
  const auto kindOf = [&](const std::string& statement) {
    try {
      db->execute(statement);
    } catch (const SqlError& e) {
      EXPECT_EQ(e.number(),
                e.kind() == SqlError::Kind::Busy ? kDatabaseBusyNumber : kSqlErrorNumber);
      return e.kind();
    }
    ADD_FAILURE() << statement << " ran";
    return SqlError::Kind::LocationFailed;
  };
  EXPECT_EQ(kindOf("select * from no_such_table"), SqlError::Kind::StatementFailed);
  EXPECT_EQ(kindOf("select (1"), SqlError::Kind::NotTranslated);
  EXPECT_EQ(kindOf("select 'open"), SqlError::Kind::NotTranslated);
  EXPECT_EQ(kindOf("merge t using u on 1 = 1"), SqlError::Kind::NotTranslated);
  EXPECT_EQ(SqlError::databaseMissing("h", "x").number(), kConnectionFailedNumber);
  EXPECT_EQ(SqlError::databaseMissing("h", "x").description(),
            SqlError::cannotConnect("h", "x").description());
}

TEST(Location, AServerDatabaseIsNamedShownAndMovedByItsUri) {
  const Location server("postgresql://ann:s3cret@db.example:5433/acct%20one?connect_timeout=5");
  EXPECT_EQ(server.engine(), Engine::PostgreSQL);
  EXPECT_EQ(server.name(), "acct one");
  EXPECT_EQ(server.stem(), "acct one");
  EXPECT_EQ(server.subject(),
            "数据库[postgresql://ann:***@db.example:5433/acct%20one?connect_timeout=5]");
  EXPECT_EQ(server.existsText(), "The database acct one already exists on the server");
  EXPECT_EQ(server.sibling(".building").text(),
            "postgresql://ann:s3cret@db.example:5433/acct%20one_building?connect_timeout=5");
  EXPECT_EQ(server.withDatabaseName("postgres").text(),
            "postgresql://ann:s3cret@db.example:5433/postgres?connect_timeout=5");
  EXPECT_EQ(Location("postgres://h").withDatabaseName("x").text(), "postgres://h/x");
  // A "%" that starts no escape is a character of the name.
  EXPECT_EQ(Location("postgresql://h/a%zz%4").name(), "a%zz%4");
  // The timeout the location names stands; the login given is added, encoded.
  EXPECT_EQ(server.withLogin("bo b", "p&w", 9).text(),
            server.text() + "&user=bo%20b&password=p%26w");
  EXPECT_EQ(server.resolved(), server.text());
  EXPECT_FALSE(server.copiesFreely());
  EXPECT_FALSE(server.knownMissing());

  EXPECT_EQ(Location::onServer("/run/pg", "5433", "my db", "u", "", 3).text(),
            "postgresql://u@/my%20db?host=%2Frun%2Fpg&port=5433&connect_timeout=3");
  const Location built = Location::onServer("db.example", "", "acct", "u", "p:w", 0);
  EXPECT_EQ(built.text(), "postgresql://u:p%3Aw@db.example/acct");
  EXPECT_EQ(built.shown(), "postgresql://u:***@db.example/acct");
}

TEST(Location, AFileIsMadeCopiedMovedAndDroppedWhereItLies) {
  test_support::ScratchDir dir;
  const Location file((dir / "acct.db").string());
  EXPECT_EQ(file.engine(), Engine::SQLite);
  EXPECT_EQ(file.name(), "acct.db");
  EXPECT_EQ(file.stem(), "acct");
  EXPECT_EQ(file.subject(), "文件[" + file.text() + "]");
  EXPECT_EQ(file.sibling(".building").text(), file.text() + ".building");
  EXPECT_EQ(file.withDatabaseName("other.db").text(), (dir / "other.db").string());
  EXPECT_TRUE(file.copiesFreely());
  EXPECT_TRUE(file.knownMissing());
  EXPECT_TRUE(Location("").knownMissing());
  EXPECT_FALSE(file.exists());
  EXPECT_EQ(file.contents(), DatabaseContents::Absent);

  file.open()->execute("create table t (a int); insert into t values (7)");
  EXPECT_TRUE(file.exists());
  EXPECT_FALSE(file.knownMissing());
  EXPECT_EQ(file.contents(), DatabaseContents::HoldsTables);

  const Location copy = file.sibling(".copy");
  file.copyTo(copy);
  const Location moved = file.withDatabaseName("moved.db");
  copy.renameTo(moved);
  EXPECT_FALSE(copy.exists());
  EXPECT_EQ(moved.open(OpenMode::OpenExisting)->query("select a from t").front().rows.size(), 1u);
  moved.drop();
  moved.drop();  // nothing there: nothing to do
  EXPECT_FALSE(moved.exists());
  EXPECT_TRUE(file.exists());

  try {
    Location(dir.path().string()).contents();
    ADD_FAILURE() << "a directory was taken for a database";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.kind(), SqlError::Kind::LocationFailed);
    EXPECT_EQ(e.description(), dir.path().string() + " is a directory, not a database file.");
  }
  try {
    moved.renameTo(file.withDatabaseName("no/such/folder.db"));
    ADD_FAILURE() << "a missing file was moved";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.kind(), SqlError::Kind::LocationFailed);
  }
}

}  // namespace
}  // namespace quillon::sql
