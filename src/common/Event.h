#pragma once
// A class-wide event: listeners are called synchronously, in the order they subscribed, inside
// the operation that raises it. Subscribing and unsubscribing swap the listener list atomically
// (copy on write), so they are safe while the event is being raised and from any thread. A
// raise calls the listeners that were subscribed when it began, less any that were
// unsubscribed meanwhile: a listener whose owner went away during the raise is never called.
//
// Subscribe returns a scoped connection: keep it in the listening component, and the listener
// goes away with the component. A component's memory lives until the end of the frame in which
// it was destroyed; subscribe with the component as owner and its listener is skipped from the
// moment it is destroyed.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/AtomicSharedPtr.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class EventConnection {
public:
    EventConnection() = default;
    EventConnection(std::function<void()> disconnect) : disconnect(std::move(disconnect)) {}
    EventConnection(EventConnection&& other) noexcept : disconnect(std::move(other.disconnect)) {
        other.disconnect = nullptr;
    }
    EventConnection& operator=(EventConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            disconnect = std::move(other.disconnect);
            other.disconnect = nullptr;
        }
        return *this;
    }
    // A copied component does not inherit its original's subscriptions.
    EventConnection(const EventConnection&) {}
    EventConnection& operator=(const EventConnection&) = delete;
    ~EventConnection() { Disconnect(); }

    void Disconnect() {
        if (disconnect) {
            auto d = std::move(disconnect);
            disconnect = nullptr;
            d();
        }
    }
    [[nodiscard]] bool Connected() const { return static_cast<bool>(disconnect); }

private:
    std::function<void()> disconnect;
};

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() : listeners(std::make_shared<const List>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] EventConnection Subscribe(Listener listener) {
        uint64_t id = nextId.fetch_add(1);
        auto slot = std::make_shared<Slot>(std::move(listener));
        Update([&](List& list) { list.push_back({id, slot}); });
        return EventConnection([this, id] { Unsubscribe(id); });
    }

    // The listener is called only while `owner` lives.
    [[nodiscard]] EventConnection Subscribe(const engine::Component& owner, Listener listener) {
        return Subscribe([alive = engine::Ref<const engine::Component>(&owner),
                          call = std::move(listener)](Args... args) {
            if (alive) {
                call(args...);
            }
        });
    }

    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = listeners.load();
        for (const Entry& entry : *snapshot) {
            if (entry.slot->subscribed.load()) {
                entry.slot->listener(args...);
            }
        }
    }

    [[nodiscard]] std::size_t ListenerCount() const { return listeners.load()->size(); }

private:
    struct Slot {
        explicit Slot(Listener l) : listener(std::move(l)) {}
        Listener listener;
        std::atomic<bool> subscribed{true};  // read by raises already under way
    };
    struct Entry {
        uint64_t id;
        std::shared_ptr<Slot> slot;
    };
    using List = std::vector<Entry>;

    void Unsubscribe(uint64_t id) {
        Update([id](List& list) {
            std::erase_if(list, [id](const Entry& e) {
                if (e.id != id) {
                    return false;
                }
                e.slot->subscribed.store(false);
                return true;
            });
        });
    }

    template <class Change>
    void Update(Change change) {
        std::shared_ptr<const List> expected = listeners.load();
        while (true) {
            auto next = std::make_shared<List>(*expected);
            change(*next);
            std::shared_ptr<const List> desired = std::move(next);
            if (listeners.compare_exchange_weak(expected, desired)) {
                return;
            }
        }
    }

    AtomicSharedPtr<const List> listeners;
    std::atomic<uint64_t> nextId{1};
};

}  // namespace game
