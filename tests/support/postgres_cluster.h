#pragma once
// A PostgreSQL cluster of the test's own: initdb into a fresh folder, a free port on 127.0.0.1 and
// the socket in that folder, stopped and removed when the test is done. Run as root, the cluster
// belongs to "nobody", since PostgreSQL refuses to run as root. Without PostgreSQL installed it
// throws, so the test fails with the reason instead of being skipped.

#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace jg::testing {

class PostgresCluster {
 public:
  PostgresCluster() {
    bin_ = FindBinaries();
    folder_ = std::filesystem::temp_directory_path() /
              ("jellyglide-pg-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    if (::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      if (nobody == nullptr || ::chown(folder_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
        throw std::runtime_error("cannot hand " + folder_.string() + " to the user nobody");
      }
      asUser_ = "runuser -u nobody -- ";
    }
    Run("initdb --no-sync -U jg -A trust -E UTF8 --locale=C -D " + Data() + " > " + Log("initdb") + " 2>&1",
        "initdb failed");
    Start();
  }
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;
  ~PostgresCluster() {
    PgCtl("stop -m immediate");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Starts on a free port (a new one when the last is taken by now).
  void Start() {
    for (int attempt = 0; attempt < 5; ++attempt) {
      port_ = FreePort();
      if (PgCtl(StartArguments())) {
        return;
      }
    }
    throw std::runtime_error("the test's PostgreSQL would not start; see " + Log("server"));
  }
  // Stops as a crash would ("immediate": no shutdown checkpoint; recovery replays the WAL).
  void Crash() { PgCtl("stop -w -m immediate"); }
  void StartAgainOnTheSamePort() {
    if (!PgCtl(StartArguments())) {
      throw std::runtime_error("the test's PostgreSQL would not start again");
    }
  }

  int Port() const { return port_; }
  // A connection string in libpq's key=value form, over the socket in the cluster's folder.
  std::string ConnectionString(const std::string& database) const {
    return "host=" + folder_.string() + " port=" + std::to_string(port_) + " user=jg dbname=" + database;
  }
  // The same database as a URI over TCP.
  std::string Uri(const std::string& database) const {
    return "postgresql://jg@127.0.0.1:" + std::to_string(port_) + "/" + database;
  }

  // A new empty database; returns its name.
  std::string CreateDatabase() {
    const std::string name = "events_" + std::to_string(databases_++);
    PGconn* connection = PQconnectdb(ConnectionString("postgres").c_str());
    PGresult* result = PQexec(connection, ("CREATE DATABASE " + name).c_str());
    const bool created = PQresultStatus(result) == PGRES_COMMAND_OK;
    const std::string reason = PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
    if (!created) {
      throw std::runtime_error("cannot create database " + name + ": " + reason);
    }
    return name;
  }

 private:
  static std::string FindBinaries() {
    for (const char* folder :
         {"/usr/lib/postgresql/15/bin", "/usr/lib/postgresql/16/bin", "/usr/local/bin", "/usr/bin"}) {
      if (std::filesystem::exists(std::filesystem::path(folder) / "initdb") &&
          std::filesystem::exists(std::filesystem::path(folder) / "pg_ctl")) {
        return folder;
      }
    }
    throw std::runtime_error(
        "PostgreSQL is not installed (no initdb and pg_ctl); scripts/install-deps installs "
        "postgresql-15");
  }

  static int FreePort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ::close(probe);
      throw std::runtime_error("no free port");
    }
    ::close(probe);
    return ntohs(address.sin_port);
  }

  // Small buffers: several tests may run a cluster each at the same time.
  std::string StartArguments() const {
    return "start -w -t 60 -l " + Log("server") + " -o '-p " + std::to_string(port_) + " -k " + folder_.string() +
           " -c listen_addresses=127.0.0.1 -c max_connections=100 -c shared_buffers=16MB'";
  }

  std::string Data() const { return (folder_ / "data").string(); }
  std::string Log(const std::string& name) const { return (folder_ / (name + ".log")).string(); }

  bool PgCtl(const std::string& arguments) const {
    return std::system((asUser_ + bin_ + "/pg_ctl -D " + Data() + " " + arguments + " > /dev/null 2>&1").c_str()) == 0;
  }
  void Run(const std::string& command, const std::string& failure) const {
    if (std::system((asUser_ + bin_ + "/" + command).c_str()) != 0) {
      throw std::runtime_error(failure + "; see " + Log("initdb"));
    }
  }

  static inline int counter_ = 0;
  std::string bin_;
  std::string asUser_;
  std::filesystem::path folder_;
  int port_ = 0;
  int databases_ = 0;
};

}  // namespace jg::testing
