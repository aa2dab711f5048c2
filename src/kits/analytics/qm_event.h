#pragma once

#include <memory>
#include <utility>

#include "kits/analytics/analytics_value.h"
#include "kits/analytics/channel_switch.h"

namespace adit::kits {

/// An analytics event: an action name, the fields that its builder declares, and custom parameters.
class QMEvent {
public:
    virtual ~QMEvent() = default;

    /// The action name.
    virtual std::string_view GetEventClass() const = 0;

    /// The fields that are set, in their order, and then "params".
    std::string ToJson() const;
    static std::string ToJson(const QMEvent& event) { return event.ToJson(); }

    void TrackEvent(const ChannelSwitch& channels = {}) const;

private:
    friend class QMEventBuilder;

    struct Field {
        std::string_view name;
        std::string_view key;
        bool (*accepts)(const Value&);
        Value value;
    };

    std::vector<Field> m_Fields;
    ValueMap m_Params;
};

using EventPointer = std::shared_ptr<const QMEvent>;

/// Fills in the fields of one event, and tracks it.
class QMEventBuilder {
public:
    QMEventBuilder(const QMEventBuilder&) = delete;
    QMEventBuilder& operator=(const QMEventBuilder&) = delete;

    /// The same event each time, which later calls still change.
    EventPointer Build() const { return m_Event; }

    void TrackEvent(const ChannelSwitch& channels = {}) const { m_Event->TrackEvent(channels); }

protected:
    explicit QMEventBuilder(std::shared_ptr<QMEvent> event) : m_Event(std::move(event)) {}

    size_t Declare(std::string_view name, std::string_view key, bool (*accepts)(const Value&), Value initial);
    void Assign(size_t field, Value value) { m_Event->m_Fields[field].value = std::move(value); }
    void AssignByName(std::string_view name, Value value);
    void AddParam(std::string key, Value value) { m_Event->m_Params.Set(std::move(key), std::move(value)); }

    template <class T>
    static bool Accepts(const Value& value) {
        if (value.IsMissing()) return true;
        if constexpr (std::is_same_v<T, Text>) {
            return std::holds_alternative<std::string>(value.content);
        } else if constexpr (std::is_same_v<T, int32_t>) {
            const int64_t* number = std::get_if<int64_t>(&value.content);
            return number && std::in_range<int32_t>(*number);
        } else {
            static_assert(std::is_same_v<T, int64_t> || std::is_same_v<T, float> || std::is_same_v<T, bool>,
                          "不支持的打点字段类型");
            return std::holds_alternative<T>(value.content);
        }
    }

private:
    std::shared_ptr<QMEvent> m_Event;
};

/// The base of an event's builder. Each Setter member declares one field of the event, so a builder's list of members
/// is the only place that knows the event's fields, their order and their keys.
template <class TEvent, class TBuilder>
class QMAEventBuilder : public QMEventBuilder {
public:
    template <class T>
    class Setter {
    public:
        /// Without a key of its own, a field is written under its name in lower case.
        Setter(QMAEventBuilder* builder, std::string_view name, std::string_view key = {}, Value initial = {})
            : m_Builder(builder), m_Field(builder->Declare(name, key, &Accepts<T>, std::move(initial))) {}

        TBuilder& operator()(T value) const {
            m_Builder->Assign(m_Field, std::move(value));
            return m_Builder->Self();
        }

    private:
        QMAEventBuilder* m_Builder;
        size_t m_Field;
    };

    QMAEventBuilder() : QMEventBuilder(std::make_shared<TEvent>()) {}

    const TEvent& Event() const { return static_cast<const TEvent&>(*Build()); }

    /// An unknown name, or a value that is not of the field's type, is an error.
    TBuilder& SetValue(std::string_view fieldName, Value value) {
        AssignByName(fieldName, std::move(value));
        return Self();
    }

    TBuilder& AddCustomParam(std::string key, Value value) {
        AddParam(std::move(key), std::move(value));
        return Self();
    }

    TBuilder& AddCustomParam(const ValueMap& params) {
        for (const ValueMap::Entry& entry : params.Entries()) AddParam(entry.key, entry.value);
        return Self();
    }

private:
    TBuilder& Self() { return static_cast<TBuilder&>(*this); }
};

/// The base of an event class, which has a `kAction` and an `EventBuilder`.
template <class TEvent>
class QMAEvent : public QMEvent {
public:
    static auto Builder() { return typename TEvent::EventBuilder(); }

    std::string_view GetEventClass() const override { return TEvent::kAction; }
};

}  // namespace adit::kits
