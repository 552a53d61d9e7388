// The score server's suite, on the store named by --store=sqlite (the default) or
// --store=postgres (a cluster started for the run, or the one ORBFALL_TEST_POSTGRES names).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "PostgresCluster.h"
#include "ServerFixture.h"
#include "rules/AllGames.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string kind = "sqlite";
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--store=", 8) == 0) kind = argv[i] + 8;
  if (kind != "sqlite" && kind != "postgres") {
    std::fprintf(stderr, "--store is sqlite or postgres\n");
    return 2;
  }
  rules::RegisterAllGames();
  std::unique_ptr<servertest::PostgresCluster> cluster;
  std::string url;
  if (kind == "postgres") {
    if (const char* given = std::getenv("ORBFALL_TEST_POSTGRES")) {
      url = given;
    } else {
      cluster = std::make_unique<servertest::PostgresCluster>();
      std::string error;
      if (!cluster->Start(error)) {
        std::fprintf(stderr, "cannot start PostgreSQL for the tests: %s\n", error.c_str());
        return 1;
      }
      url = cluster->Url();
    }
  }
  servertest::SetStore(kind, url);
  std::printf("server suite on the %s store\n", kind.c_str());
  return RUN_ALL_TESTS();
}
