#pragma once
// Streams and subscriptions: a subject publishes to the subscribers it has at that moment, with no replay.
// A subscription stays alive until it is disposed, directly or through the group that holds it.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct SubscriptionToken {
    bool alive = true;
    std::function<void()> onDispose;
};
}  // namespace detail

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<detail::SubscriptionToken> token) : token_(std::move(token)) {}
    void Dispose() {
        if (token_ && token_->alive) {
            token_->alive = false;
            if (token_->onDispose) {
                auto fn = std::move(token_->onDispose);
                token_->onDispose = nullptr;
                fn();
            }
        }
        token_.reset();
    }
    bool IsActive() const { return token_ && token_->alive; }
    explicit operator bool() const { return IsActive(); }
    // Hands the subscription to a group, which disposes it with itself.
    void AddTo(class SubscriptionGroup& group);

private:
    std::shared_ptr<detail::SubscriptionToken> token_;
};

class SubscriptionGroup {
public:
    SubscriptionGroup() = default;
    SubscriptionGroup(const SubscriptionGroup&) = delete;
    SubscriptionGroup& operator=(const SubscriptionGroup&) = delete;
    ~SubscriptionGroup() { Clear(); }
    void Add(Subscription s) {
        if (disposed_) {
            s.Dispose();
            return;
        }
        Prune();
        items_.push_back(std::move(s));
    }
    // Disposes everything held; the group stays usable.
    void Clear() {
        auto items = std::move(items_);
        items_.clear();
        for (auto& s : items) s.Dispose();
    }
    // Disposes everything and refuses (disposes) whatever is added later.
    void Dispose() {
        disposed_ = true;
        Clear();
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& s : items_) n += s.IsActive() ? 1 : 0;
        return n;
    }

private:
    void Prune() {
        if (items_.size() < 32) return;
        std::erase_if(items_, [](const Subscription& s) { return !s.IsActive(); });
    }
    std::vector<Subscription> items_;
    bool disposed_ = false;
};

inline void Subscription::AddTo(SubscriptionGroup& group) { group.Add(std::move(*this)); }

template <class T>
class Subject {
public:
    using Handler = std::function<void(const T&)>;
    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    Subscription Subscribe(Handler fn) {
        auto entry = std::make_shared<Entry>();
        entry->token = std::make_shared<detail::SubscriptionToken>();
        entry->fn = std::move(fn);
        entries_.push_back(entry);
        return Subscription(entry->token);
    }
    // Publishes to the subscribers present now; one that subscribes during the publication waits for the next.
    void OnNext(const T& value) {
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !e->token->alive; });
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (e->token->alive) e->fn(value);
    }
    size_t ObserverCount() const {
        size_t n = 0;
        for (auto& e : entries_) n += e->token->alive ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        std::shared_ptr<detail::SubscriptionToken> token;
        Handler fn;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
