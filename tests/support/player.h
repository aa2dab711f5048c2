#pragma once

#include "engine/render/input.h"
#include "support/test_engine.h"

namespace adit::test {

/// Works the mouse and the keys through the window's own way in. Each action takes the frames that it needs.
class Player {
public:
    explicit Player(TestEngine& engine) : m_Engine(engine) {}

    void Do(engine::Input::Report report) {
        engine::Input::Instance().Inject(std::move(report));
        m_Engine.Step();
    }

    void MoveTo(engine::Vector2 point) { Do(engine::Input::MouseMove{point}); }
    void Down(engine::Vector2 point) { Do(engine::Input::MouseChange{point, true}); }
    void Up(engine::Vector2 point) { Do(engine::Input::MouseChange{point, false}); }
    void Type(std::string text) { Do(engine::Input::Typing{std::move(text)}); }

    void Click(engine::Vector2 point) {
        Down(point);
        Up(point);
    }

    void Press(engine::Key key) {
        Do(engine::Input::KeyChange{key, true});
        Do(engine::Input::KeyChange{key, false});
    }

private:
    TestEngine& m_Engine;
};

}  // namespace adit::test
