// A minimal X session manager for the end-to-end tests, speaking XSMP over
// ICE with libSM as a desktop's session manager does: it listens on a local
// socket and prints, as its first line, the address a client finds in
// SESSION_MANAGER. A client that connects is registered. Commands, one a
// line on standard input:
//   logout      as a desktop's logout: every client is asked to save itself
//               before a shutdown (SaveYourself, interaction allowed, and
//               granted when asked), and told to die once it is done;
//   checkpoint  every client is asked to save itself, and goes on.
// Each step is printed on a line of its own, for the test to wait for:
// "registered", "saved 1" (or "saved 0" for a client that reports
// failure), "closed".
//
// Usage: session_manager   (ends when its standard input ends)
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<SmsConn> clients;
// Whether the save under way is a logout's, which ends with Die.
bool logging_out = false;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The local test machine trusts its own clients.
Bool AcceptAnyHost(char* /*host_name*/) { return True; }

Status RegisterClient(SmsConn connection, SmPointer /*data*/,
                      char* previous_id) {
  std::free(previous_id);
  if (SmsRegisterClientReply(connection, SmsGenerateClientID(connection)) ==
      0) {
    return 0;
  }
  clients.push_back(connection);
  Say("registered");
  return 1;
}

void InteractRequest(SmsConn connection, SmPointer /*data*/,
                     int /*dialog_type*/) {
  SmsInteract(connection);
}

void InteractDone(SmsConn /*connection*/, SmPointer /*data*/,
                  Bool /*cancel_shutdown*/) {}

void SaveYourselfRequest(SmsConn /*connection*/, SmPointer /*data*/,
                         int /*save_type*/, Bool /*shutdown*/,
                         int /*interact_style*/, Bool /*fast*/,
                         Bool /*global*/) {}

void SaveYourselfPhase2Request(SmsConn connection, SmPointer /*data*/) {
  SmsSaveYourselfPhase2(connection);
}

void SaveYourselfDone(SmsConn connection, SmPointer /*data*/, Bool success) {
  Say(std::string("saved ") + (success ? "1" : "0"));
  if (logging_out) SmsDie(connection);
}

void CloseConnection(SmsConn connection, SmPointer /*data*/, int count,
                     char** reasons) {
  SmFreeReasons(count, reasons);
  IceConn ice = SmsGetIceConnection(connection);
  SmsCleanUp(connection);
  IceSetShutdownNegotiation(ice, False);
  IceCloseConnection(ice);
  std::erase(clients, connection);
  Say("closed");
}

void SetProperties(SmsConn /*connection*/, SmPointer /*data*/, int count,
                   SmProp** properties) {
  for (int i = 0; i < count; ++i) SmFreeProperty(properties[i]);
  std::free(properties);
}

void DeleteProperties(SmsConn /*connection*/, SmPointer /*data*/, int count,
                      char** names) {
  for (int i = 0; i < count; ++i) std::free(names[i]);
  std::free(names);
}

void GetProperties(SmsConn connection, SmPointer /*data*/) {
  SmsReturnProperties(connection, 0, nullptr);
}

Status NewClient(SmsConn /*connection*/, SmPointer /*data*/,
                 unsigned long* mask, SmsCallbacks* callbacks,
                 char** /*failure_reason*/) {
  *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask |
          SmsInteractDoneProcMask | SmsSaveYourselfRequestProcMask |
          SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
          SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
          SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
  callbacks->register_client.callback = RegisterClient;
  callbacks->interact_request.callback = InteractRequest;
  callbacks->interact_done.callback = InteractDone;
  callbacks->save_yourself_request.callback = SaveYourselfRequest;
  callbacks->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
  callbacks->save_yourself_done.callback = SaveYourselfDone;
  callbacks->close_connection.callback = CloseConnection;
  callbacks->set_properties.callback = SetProperties;
  callbacks->delete_properties.callback = DeleteProperties;
  callbacks->get_properties.callback = GetProperties;
  return 1;
}

// A logout, or with `shutdown` false a checkpoint: the clients save, and
// go on.
void SaveYourself(bool shutdown) {
  logging_out = shutdown;
  for (SmsConn client : clients) {
    SmsSaveYourself(client, SmSaveBoth, shutdown ? True : False,
                    shutdown ? SmInteractStyleAny : SmInteractStyleNone, False);
  }
}

int Fail(const char* what) {
  std::fprintf(stderr, "session_manager: %s\n", what);
  return 1;
}

}  // namespace

int main() {
  char error[256] = "";
  if (SmsInitialize("quillmark-test", "1.0", NewClient, nullptr, AcceptAnyHost,
                    sizeof error, error) == 0) {
    return Fail(error);
  }
  int count = 0;
  IceListenObj* listeners = nullptr;
  if (IceListenForConnections(&count, &listeners, sizeof error, error) == 0) {
    return Fail(error);
  }
  // Only the local socket: no test client needs the network.
  std::vector<IceListenObj> local;
  for (int i = 0; i < count; ++i) {
    char* id = IceGetListenConnectionString(listeners[i]);
    const bool is_local = std::strncmp(id, "local/", 6) == 0;
    std::free(id);
    if (is_local) {
      IceSetHostBasedAuthProc(listeners[i], AcceptAnyHost);
      local.push_back(listeners[i]);
    }
  }
  if (local.empty()) return Fail("no local socket to listen on");
  char* address =
      IceComposeNetworkIdList(static_cast<int>(local.size()), local.data());
  Say(address);
  std::free(address);

  std::vector<IceConn> connections;
  std::string input;
  bool input_open = true;
  while (input_open) {
    std::vector<pollfd> watched;
    watched.reserve(local.size() + connections.size() + 1);
    for (IceListenObj listener : local) {
      watched.push_back({IceGetListenConnectionNumber(listener), POLLIN, 0});
    }
    for (IceConn connection : connections) {
      watched.push_back({IceConnectionNumber(connection), POLLIN, 0});
    }
    watched.push_back({STDIN_FILENO, POLLIN, 0});
    if (::poll(watched.data(), watched.size(), -1) < 0) continue;

    std::size_t at = 0;
    for (IceListenObj listener : local) {
      if (watched[at++].revents & POLLIN) {
        IceAcceptStatus status;
        IceConn connection = IceAcceptConnection(listener, &status);
        if (connection == nullptr) continue;
        while (IceConnectionStatus(connection) == IceConnectPending) {
          IceProcessMessages(connection, nullptr, nullptr);
        }
        if (IceConnectionStatus(connection) == IceConnectAccepted) {
          connections.push_back(connection);
        } else {
          IceCloseConnection(connection);
        }
      }
    }
    std::vector<IceConn> still_open;
    for (IceConn connection : connections) {
      if (watched[at++].revents == 0) {
        still_open.push_back(connection);
        continue;
      }
      const IceProcessMessagesStatus status =
          IceProcessMessages(connection, nullptr, nullptr);
      // Closed: the client said goodbye, and the connection is freed.
      if (status == IceProcessMessagesConnectionClosed) continue;
      if (status == IceProcessMessagesIOError) {
        // The client went without a word.
        std::erase_if(clients, [&](SmsConn client) {
          return SmsGetIceConnection(client) == connection;
        });
        IceSetShutdownNegotiation(connection, False);
        IceCloseConnection(connection);
        Say("closed");
        continue;
      }
      still_open.push_back(connection);
    }
    connections = still_open;
    if (watched[at].revents != 0) {
      char buffer[256];
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) {
        input_open = false;
        continue;
      }
      input.append(buffer, static_cast<std::size_t>(n));
      for (std::size_t end; (end = input.find('\n')) != std::string::npos;) {
        const std::string command = input.substr(0, end);
        if (command == "logout" || command == "checkpoint") {
          SaveYourself(command == "logout");
        }
        input.erase(0, end + 1);
      }
    }
  }
  return 0;
}
