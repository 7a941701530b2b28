// The one host application of the process, in plain C++: made on first need (by the
// toolbox's start-up in main, or by a test that draws or shows a window), and its event
// pump. The class library's application implements ApplicationClient and hears the host's
// quit requests and activation through it.
#pragma once

#include <cstdint>
#include <memory>

namespace Host {

void EnsureApplication();

class ApplicationClient {
public:
    // A quit request of the platform: SIGTERM, SIGINT or SIGHUP, the session's logout, the
    // window system's quit event.
    virtual void QuitRequested() = 0;
    // The application came to the front (true) or went to the back (false).
    virtual void ActiveChanged(bool active) = 0;

protected:
    ~ApplicationClient() = default;
};

class EventPump {
public:
    // Listens for the client's requests until the pump ends (the client must outlive it).
    static std::unique_ptr<EventPump> Make(ApplicationClient& client);
    virtual ~EventPump() = default;
    // Handles the pending events, after waiting up to waitMs milliseconds for one when
    // waitMs > 0; then frees the widgets whose deletion was deferred.
    virtual void Pump(int waitMs) = 0;
};

}  // namespace Host
