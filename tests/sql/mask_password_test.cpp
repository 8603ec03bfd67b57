// Connection texts as they may be shown: the password masked in every form a text can carry it,
// the rest kept as written.
#include <gtest/gtest.h>

#include <string>

#include "sql/locations.h"

namespace quillon::sql {
namespace {

TEST(MaskPassword, EveryFormOfAPasswordIsMaskedAndNothingElseChanges) {
  const std::pair<std::string, std::string> cases[] = {
      {"postgresql://clerk:s3cret@db.example:5432/acct01",
       "postgresql://clerk:***@db.example:5432/acct01"},
      {"postgres://clerk:s3:c@ret@db/acct?host=/run/pg",
       "postgres://clerk:***@db/acct?host=/run/pg"},
      {"postgresql:///acct?host=/tmp/x&user=desk&password=s3cret",
       "postgresql:///acct?host=/tmp/x&user=desk&password=***"},
      {"postgresql:///acct?password=s3cret&user=desk", "postgresql:///acct?password=***&user=desk"},
      {"postgresql://clerk@db/acct", "postgresql://clerk@db/acct"},
      {"Provider=Quillon.PostgreSQL;Host=db.example;Database=acct01;User ID=clerk;Password=s3cret",
       "Provider=Quillon.PostgreSQL;Host=db.example;Database=acct01;User ID=clerk;Password=***"},
      {"pwd = s3cret ; Database=a", "pwd = ***; Database=a"},
      {"Password=\"s3;cr\"\"et\";Database=a", "Password=***;Database=a"},
      {"PASSWORD='s3;cret'", "PASSWORD=***"},
      {"Data Source=postgresql://clerk:s3cret@db.example/acct01;Create=No",
       "Data Source=postgresql://clerk:***@db.example/acct01;Create=No"},
      {"Provider=Quillon.PostgreSQL;Data Source=\"postgresql:///a?host=/x&password=s;3\";Create=No",
       "Provider=Quillon.PostgreSQL;Data "
       "Source=\"postgresql:///a?host=/x&password=***\";Create=No"},
      {"/srv/quillon/it's; odd.db", "/srv/quillon/it's; odd.db"},
      {"Provider=Quillon.SQLite;Data Source=/srv/a.db",
       "Provider=Quillon.SQLite;Data Source=/srv/a.db"},
      {"", ""},
      {"Password=", "Password="},
      {"Password=\"unterminated;x", "Password=***"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(maskPassword(text), shown) << text;
}

TEST(MaskPassword, AMessageQuotingAPieceOfTheTextLosesThePasswordToo) {
  EXPECT_EQ(maskPasswordIn("invalid percent-encoded token: \"s3%zz\"", "postgresql://u:s3%zz@h/db"),
            "invalid percent-encoded token: \"***\"");
  EXPECT_EQ(
      maskPasswordIn("bad URI: \"postgresql://u:s3cret@h/db?x\"", "postgresql://u:s3cret@h/db?x"),
      "bad URI: \"postgresql://u:***@h/db?x\"");
  EXPECT_EQ(maskPasswordIn("no s3cret here, O'Neil", "postgresql:///db?password=O%27Neil"),
            "no s3cret here, ***");
  EXPECT_EQ(maskPasswordIn("login for \"a;b\" failed", "Database=x;Password=\"a;b\""),
            "login for \"***\" failed");
  EXPECT_EQ(maskPasswordIn("nothing to hide", "Data Source=/srv/a.db"), "nothing to hide");
}

}  // namespace
}  // namespace quillon::sql
