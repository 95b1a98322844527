// SPDX-License-Identifier: MIT
/*
 * toolkit_api_test.cpp: the public functions of the core with the null
 * backend and with a recording backend standing in for a native one.
 */
#include "core/internal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

/* Records what the core asks of a native backend. */
class RecordingBackend final : public iup::Backend {
public:
    // One entry per backend call, in the order the core made them. Tests compare the whole vector,
    // so an extra, missing or swapped call fails as surely as a wrong one, and they clear it
    // between phases.
    std::vector<std::string> calls;
    // Set by the test and handed out as is by focus(), which records nothing, so asking for the
    // focus leaves no trace in calls.
    Ihandle* focused = nullptr;

    int show(Ihandle* dialog) override {
        record("show " + dialog->type);
        return IUP_NOERROR;
    }
    int hide(Ihandle* dialog) override {
        record("hide " + dialog->type);
        return IUP_NOERROR;
    }
    int mainLoop() override {
        record("mainLoop");
        return IUP_NOERROR;
    }
    void flush() override {
        record("flush");
    }
    /* Every text the alarm is given, a missing one as "-", so that a
       button passed in another's place shows. */
    int alarm(const char* title, const char* message, const char* b1, const char* b2,
              const char* b3) override {
        std::string call = "alarm";
        for (const char* text : {title, message, b1, b2, b3}) {
            call += std::string(" ") + (text ? text : "-");
        }
        record(call);
        // An answer unlike IUP_NOERROR, so a test can tell that the core passes the backend's
        // result through instead of making up its own.
        return 2;
    }
    Ihandle* focus() override {
        return focused;
    }
    // The name is logged exactly as the core passes it, which makes its upper-casing visible:
    // setting "value" on a mapped list shows as "changed list VALUE".
    void attributeChanged(Ihandle* element, const std::string& name) override {
        record("changed " + element->type + " " + name);
    }
    void unmap(Ihandle* element) override {
        record("unmap " + element->type);
    }
    void glMakeCurrent(Ihandle* canvas) override {
        record("makeCurrent " + canvas->type);
    }
    void glSwapBuffers(Ihandle* canvas) override {
        record("swap " + canvas->type);
    }
    void close() override {
        record("close");
    }

private:
    void record(std::string call) {
        calls.push_back(std::move(call));
    }
};

class ToolkitApi : public ::testing::Test {
protected:
    /* IupClose puts the null backend back, so it must run while native lives. */
    void TearDown() override {
        IupClose();
    }
    // A new fixture is built for each test, so calls starts empty. The backend takes part only
    // after a test passes it to iup::installBackend; tests that do not run on the null backend.
    RecordingBackend native;
};

TEST_F(ToolkitApi, NullHandlesAndNamesDoNothing) {
    EXPECT_EQ(IupGetHandle(nullptr), nullptr);
    EXPECT_EQ(IupSetFunction(nullptr, nullptr), nullptr);
    EXPECT_EQ(IupGetFunction(nullptr), nullptr);
    EXPECT_EQ(IupShow(nullptr), IUP_NOERROR);  // no display needed for nothing
    EXPECT_EQ(IupHide(nullptr), IUP_NOERROR);
    IupSetAttribute(nullptr, "TITLE", "x");
    IupStoreAttribute(nullptr, "TITLE", "x");
    EXPECT_EQ(IupGetAttribute(nullptr, "TITLE"), nullptr);
    IupDestroy(nullptr);
    IupGLMakeCurrent(nullptr);
    IupGLSwapBuffers(nullptr);
    EXPECT_EQ(IupGetFocus(), nullptr);
    EXPECT_EQ(IupGetClassName(nullptr), nullptr);
    EXPECT_EQ(IupGetParent(nullptr), nullptr);
    EXPECT_EQ(iup::attribute(nullptr, "TITLE"), nullptr);
    EXPECT_FALSE(iup::attributeIsYes(nullptr, "ACTIVE"));
    EXPECT_EQ(iup::handlerOf(nullptr, "ACTION"), nullptr);
    // The template argument is the signature of the event, and the rest are its arguments after
    // the element. IUP_DEFAULT is the answer when there was nothing to call.
    EXPECT_EQ(iup::callHandler<IFni>(nullptr, "K_ANY", 13), IUP_DEFAULT);

    Ihandle* element = iup::createElement("label");
    // A null name is refused both ways. The empty attribute map shows that nothing was filed under
    // some substitute name either.
    IupSetAttribute(element, nullptr, "x");
    EXPECT_EQ(IupGetAttribute(element, nullptr), nullptr);
    EXPECT_TRUE(element->attributes.empty());
}

TEST_F(ToolkitApi, AttributesAreCopiedUnderUpperCaseNames) {
    Ihandle* element = iup::createElement("button");
    // A writable array, so that its content can change after the call: had the core kept the
    // pointer, the attribute would read "later" afterwards. Both words have five letters, so the
    // copy fits.
    char value[] = "first";
    IupStoreAttribute(element, "my_Own_Thing", value);
    std::strcpy(value, "later");
    EXPECT_STREQ(IupGetAttribute(element, "MY_OWN_THING"), "first");
    EXPECT_STREQ(iup::attribute(element, "my_own_thing"), "first");

    IupSetAttribute(element, "VALUE", "3");
    EXPECT_STREQ(IupGetAttribute(element, "value"), "3");
    // A null value takes the attribute away, so reading it gives null and not an empty string,
    // just as for a name that was never set.
    IupSetAttribute(element, "value", nullptr);
    EXPECT_EQ(IupGetAttribute(element, "VALUE"), nullptr);
    EXPECT_EQ(IupGetAttribute(element, "NEVER_SET"), nullptr);
}

TEST_F(ToolkitApi, YesFlags) {
    Ihandle* element = iup::createElement("button");
    // The comparison ignores case but takes the whole value: "YESS" begins with a yes and still
    // counts as no, and so does a value that is present but empty.
    const struct {
        const char* value;
        bool yes;
    } flags[] = {{"YES", true}, {"yes", true}, {"On", true},
                 {"NO", false}, {"", false},   {"YESS", false}};
    for (const auto& flag : flags) {
        IupSetAttribute(element, "ACTIVE", flag.value);
        EXPECT_EQ(iup::attributeIsYes(element, "ACTIVE"), flag.yes) << flag.value;
    }
}

// Handlers are plain function pointers with no user data, so what they receive goes into globals;
// a test resets these before the call it watches.
int gotButton, gotPressed, gotX, gotY;
std::string gotStatus;

// Returns IUP_CLOSE because callHandler answers IUP_DEFAULT when it calls nothing: the result
// alone tells the two apart.
int recordButton(Ihandle*, int button, int pressed, int x, int y, char* status) {
    gotButton = button;
    gotPressed = pressed;
    gotX = x;
    gotY = y;
    gotStatus = status;
    return IUP_CLOSE;
}

int returnIgnore(Ihandle*) {
    return IUP_IGNORE;
}

// Turns a handler of any signature into the generic callback type. This is well defined as long as
// the function is called through its own type again, which callHandler does with its template
// argument. The step through void (*)() is the form that GCC's function cast warning accepts.
template <typename Fn>
Icallback asCallback(Fn handler) {
    return reinterpret_cast<Icallback>(reinterpret_cast<void (*)()>(handler));
}

TEST_F(ToolkitApi, HandlersAreFoundByNameWhenTheEventHappens) {
    Ihandle* canvas = iup::createElement("glcanvas");
    IupSetAttribute(canvas, "BUTTON_CB", "onButton");
    char status[8];
    // The first five flags each own a fixed place: Shift, Ctrl, then buttons 1 to 3. Shift and
    // button 1 give "S 1  ", blanks kept. The last flag is off here and adds no character.
    iup::statusString(status, true, false, true, false, false, false);

    // No function under that name yet: nothing is called.
    EXPECT_EQ(iup::handlerOf(canvas, "BUTTON_CB"), nullptr);
    gotButton = 0;
    EXPECT_EQ(iup::callHandler<IFniiiis>(canvas, "BUTTON_CB", '1', 1, 10, -4, status), IUP_DEFAULT);
    EXPECT_EQ(gotButton, 0);

    // Registered after the attribute was set, called through its own signature.
    EXPECT_EQ(IupSetFunction("onButton", asCallback(recordButton)), nullptr);
    // Asked with a lower-case event name on purpose: attribute names are folded to upper case,
    // while the handler name stored as their value keeps its case, as the lookup of "ONBUTTON"
    // below shows.
    EXPECT_EQ(iup::callHandler<IFniiiis>(canvas, "button_cb", '1', 1, 10, -4, status), IUP_CLOSE);
    EXPECT_EQ(gotButton, '1');
    EXPECT_EQ(gotPressed, 1);
    EXPECT_EQ(gotX, 10);
    EXPECT_EQ(gotY, -4);
    EXPECT_EQ(gotStatus, "S 1  ");

    // Handler names keep their case; re-registering returns the old function;
    // null unregisters.
    EXPECT_EQ(IupGetFunction("ONBUTTON"), nullptr);
    // The old function comes back as the generic type, so the expected one is cast the same way
    // before the comparison.
    EXPECT_EQ(IupSetFunction("onButton", returnIgnore), asCallback(recordButton));
    EXPECT_EQ(IupSetFunction("onButton", nullptr), returnIgnore);
    EXPECT_EQ(IupGetFunction("onButton"), nullptr);
    // Unregistering a name never registered leaves the others alone.
    IupSetFunction("onKept", returnIgnore);
    EXPECT_EQ(IupSetFunction("onNever", nullptr), nullptr);
    EXPECT_EQ(IupGetFunction("onKept"), returnIgnore);
    EXPECT_EQ(IupSetFunction("onKept", nullptr), returnIgnore);
    // BUTTON_CB still holds "onButton", but the name is looked up at the call and no longer leads
    // to a function.
    EXPECT_EQ(iup::callHandler<IFniiiis>(canvas, "BUTTON_CB", '1', 0, 0, 0, status), IUP_DEFAULT);
}

int resizeCalls;
int countResize(Ihandle*, int, int) {
    ++resizeCalls;
    return IUP_CLOSE;
}

// These three wrappers fix the event's signature as a template argument, so that the table below
// can hold calls of different kinds behind one function pointer type.
int callResize(Ihandle* element, const char* attribute) {
    return iup::callHandler<IFnii>(element, attribute, 640, 480);
}
int callKey(Ihandle* element, const char* attribute) {
    return iup::callHandler<IFni>(element, attribute, K_UP);
}
int callButtonAction(Ihandle* element, const char* attribute) {
    return iup::callHandler<Icallback>(element, attribute);
}

TEST_F(ToolkitApi, TypedHandlersAreNeverCalledForAnEventOfAnotherKind) {
    Ihandle* canvas = iup::createElement("glcanvas");
    Ihandle* button = iup::createElement("button");
    IupSetAttribute(canvas, "RESIZE_CB", "typedButton");
    IupSetAttribute(canvas, "K_ANY", "typedResize");
    IupSetAttribute(canvas, "BUTTON_CB", "typedButton");
    IupSetAttribute(button, "ACTION", "typedResize");
    // Registered without asCallback, so the registration sees the real signature. That is what
    // lets the core refuse the call and print IFniiiis in its message; a handler cast to Icallback
    // first loses this information.
    IupSetFunction("typedButton", recordButton);
    IupSetFunction("typedResize", countResize);

    const struct {
        Ihandle* element;
        const char* attribute;
        int (*call)(Ihandle*, const char*);
        // The whole text expected on standard error for this binding, newline included; it names
        // the handler, its kind, the event, the element's class and the kind the event needs.
        const char* line;
    } mismatches[] = {
        {canvas, "RESIZE_CB", callResize,
         "toolkit: handler 'typedButton' (IFniiiis) does not fit RESIZE_CB of glcanvas (IFnii); "
         "it is not called\n"},
        {canvas, "K_ANY", callKey,
         "toolkit: handler 'typedResize' (IFnii) does not fit K_ANY of glcanvas (IFni); "
         "it is not called\n"},
        {button, "ACTION", callButtonAction,
         "toolkit: handler 'typedResize' (IFnii) does not fit ACTION of button (Icallback); "
         "it is not called\n"},
    };
    gotButton = 0;
    resizeCalls = 0;
    for (const auto& mismatch : mismatches) {
        SCOPED_TRACE(mismatch.attribute);
        ::testing::internal::CaptureStderr();
        // Three events but one expected line: a wrong binding is reported the first time and then
        // skipped silently, so that a stream of resizes does not flood standard error.
        for (int repeat = 0; repeat < 3; ++repeat) {
            EXPECT_EQ(mismatch.call(mismatch.element, mismatch.attribute), IUP_DEFAULT);
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), mismatch.line);
    }
    EXPECT_EQ(gotButton, 0);
    EXPECT_EQ(resizeCalls, 0);

    // Bound to an event of its own kind, a typed handler is called.
    char status[8];
    iup::statusString(status, false, false, true, false, false, false);
    EXPECT_EQ(iup::callHandler<IFniiiis>(canvas, "BUTTON_CB", '1', 1, 2, 3, status), IUP_CLOSE);
    EXPECT_EQ(gotButton, '1');
    IupSetAttribute(canvas, "RESIZE_CB", "typedResize");
    // The attribute now names a handler of the right kind, so the earlier refusal for RESIZE_CB
    // must not stick to the element or the event.
    EXPECT_EQ(callResize(canvas, "RESIZE_CB"), IUP_CLOSE);
    EXPECT_EQ(resizeCalls, 1);
    // Whatever its kind, the handler is there for those who only ask whether
    // one is bound; and a typed registration returns the one before it.
    EXPECT_EQ(iup::handlerOf(canvas, "K_ANY"), asCallback(countResize));
    EXPECT_EQ(IupSetFunction("typedResize", returnIgnore), asCallback(countResize));

    // A name no handler was registered under calls nothing and says nothing.
    IupSetAttribute(canvas, "RESIZE_CB", "neverRegistered");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(callResize(canvas, "RESIZE_CB"), IUP_DEFAULT);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(resizeCalls, 1);

    // After IupClose the toolkit starts afresh: the same wrong binding is
    // reported again, once.
    IupClose();
    Ihandle* again = iup::createElement("glcanvas");
    IupSetAttribute(again, "RESIZE_CB", "typedButton");
    IupSetFunction("typedButton", recordButton);
    ::testing::internal::CaptureStderr();
    for (int repeat = 0; repeat < 2; ++repeat) {
        EXPECT_EQ(callResize(again, "RESIZE_CB"), IUP_DEFAULT);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), mismatches[0].line);
}

TEST_F(ToolkitApi, DestroyUnmapsChildrenFirstAndForgetsNames) {
    iup::installBackend(&native);
    ASSERT_EQ(IupLoadBuffer("inner = label(\"x\")\n"
                            "outer = dialog(vbox(inner, fill()))"),
              nullptr);
    Ihandle* outer = IupGetHandle("outer");
    // The vbox has no name of its own and is reached through its parent's children.
    Ihandle* box = outer->children[0];
    Ihandle* inner = IupGetHandle("inner");
    EXPECT_STREQ(IupGetClassName(inner), "label");
    EXPECT_EQ(IupGetParent(inner), box);
    EXPECT_EQ(IupGetParent(box), outer);
    EXPECT_EQ(IupGetParent(outer), nullptr);
    int mapped = 0;
    for (Ihandle* element : {outer, box, inner}) {
        // Any non-null native marks an element as mapped. The recording backend does not look at
        // the pointer, so the address of a local will do.
        element->native = &mapped;  // fill stays unmapped
    }

    IupDestroy(inner);
    EXPECT_EQ(native.calls, std::vector<std::string>{"unmap label"});
    EXPECT_EQ(IupGetHandle("inner"), nullptr);
    // Destroying a child also takes it out of its parent's list, so the later destruction of the
    // dialog does not meet it again.
    ASSERT_EQ(box->children.size(), 1u);
    EXPECT_EQ(box->children[0]->type, "fill");

    native.calls.clear();
    IupDestroy(outer);
    // The vbox comes before the dialog that holds it. The fill was never mapped, so no unmap is
    // asked for it.
    EXPECT_EQ(native.calls, (std::vector<std::string>{"unmap vbox", "unmap dialog"}));
    EXPECT_EQ(IupGetHandle("outer"), nullptr);
    EXPECT_EQ(iup::liveElementCount(), 0u);

    native.calls.clear();
    IupDestroy(outer);  // already gone: nothing happens
    EXPECT_TRUE(native.calls.empty());
}

TEST_F(ToolkitApi, MappedElementsReportAttributeChanges) {
    iup::installBackend(&native);
    Ihandle* list = iup::createElement("list");
    IupSetAttribute(list, "value", "1");
    EXPECT_TRUE(native.calls.empty());
    int mapped = 0;
    list->native = &mapped;
    IupSetAttribute(list, "value", "2");
    // Removing an attribute is a change as well: it is reported like the setting before it, and
    // "Value" is folded to the same name.
    IupStoreAttribute(list, "Value", nullptr);
    EXPECT_EQ(native.calls, (std::vector<std::string>{"changed list VALUE", "changed list VALUE"}));
    // Marked unmapped again before the local goes out of scope, since TearDown closes the toolkit,
    // and with it this list, only afterwards.
    list->native = nullptr;
}

TEST_F(ToolkitApi, CallsThatNeedTheDisplayGoToTheBackend) {
    iup::installBackend(&native);
    Ihandle* dialog = iup::createElement("dialog");
    native.focused = dialog;
    EXPECT_EQ(IupShow(dialog), IUP_NOERROR);
    EXPECT_EQ(IupHide(dialog), IUP_NOERROR);
    EXPECT_EQ(IupMainLoop(), IUP_NOERROR);
    IupFlush();
    EXPECT_EQ(IupAlarm("T", "m", "a", "b", nullptr), 2);
    // The second button is the missing one here. Together with the call above this shows that the
    // core keeps a gap in its place and does not move the third button up.
    EXPECT_EQ(IupAlarm("T", "m", "a", nullptr, "c"), 2);
    EXPECT_EQ(IupGetFocus(), dialog);
    Ihandle* canvas = iup::createElement("canvas");
    IupGLMakeCurrent(canvas);
    IupGLSwapBuffers(canvas);
    EXPECT_EQ(native.calls, (std::vector<std::string>{"show dialog", "hide dialog", "mainLoop",
                                                      "flush", "alarm T m a b -", "alarm T m a - c",
                                                      "makeCurrent canvas", "swap canvas"}));
}

TEST_F(ToolkitApi, CloseUnmapsEverythingThenClosesAndStartsAfresh) {
    iup::installBackend(&native);
    ASSERT_EQ(IupLoadBuffer("main = dialog(canvas(draw))"), nullptr);
    int mapped = 0;
    // Only the dialog is marked as mapped, so the one unmap expected is the dialog's, and the
    // backend is closed after it.
    IupGetHandle("main")->native = &mapped;
    IupSetFunction("draw", returnIgnore);

    IupClose();
    EXPECT_EQ(native.calls, (std::vector<std::string>{"unmap dialog", "close"}));
    EXPECT_EQ(iup::liveElementCount(), 0u);
    EXPECT_EQ(IupGetHandle("main"), nullptr);
    EXPECT_EQ(IupGetFunction("draw"), nullptr);
    EXPECT_NE(&iup::backend(), &native);

    // After IupClose the core works as before IupOpen: loading still works.
    EXPECT_EQ(IupLoadBuffer("main = dialog(fill())"), nullptr);
    EXPECT_EQ(IupControlsOpen(), IUP_NOERROR);
    IupGLCanvasOpen();
}

using ToolkitApiDeathTest = ToolkitApi;

// GoogleTest runs suites whose names end in DeathTest before the others. In the threadsafe style
// the child process runs this test again from its start, so the dialog exists there too.
TEST_F(ToolkitApiDeathTest, WithoutADisplayCallsThatNeedOneEndTheProcess) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    Ihandle* dialog = iup::createElement("dialog");
    // The pattern is searched for in the child's standard error, so the anchors are needed to show
    // that this one line is all it printed. The bracketed part stands for the action, which
    // differs from call to call.
    const char* message = "^toolkit: no display: cannot [a-zA-Z ]+ \\(is DISPLAY set\\?\\)\n$";
    EXPECT_EXIT(IupShow(dialog), ::testing::ExitedWithCode(1), message);
    EXPECT_EXIT(IupMainLoop(), ::testing::ExitedWithCode(1), message);
    EXPECT_EXIT(IupFlush(), ::testing::ExitedWithCode(1), message);
    // The alarm's reason reaches standard error before the process ends.
    EXPECT_EXIT(IupAlarm("Viewer error", "quib6.led:3:5: unknown element type 'x'", " OK ", nullptr,
                         nullptr),
                ::testing::ExitedWithCode(1),
                "^Viewer error: quib6.led:3:5: unknown element type 'x'\n"
                "toolkit: no display: cannot show a message window \\(is DISPLAY set\\?\\)\n$");
    EXPECT_EXIT(IupGLMakeCurrent(dialog), ::testing::ExitedWithCode(1), message);
    EXPECT_EXIT(IupGLSwapBuffers(dialog), ::testing::ExitedWithCode(1), message);

    // A display that DISPLAY named but that could not be opened is named.
    iup::noteDisplayUnavailable(":99");
    // The noted name changes the message from "no display" to one that quotes it. The note is
    // taken back after this check so that it does not reach what follows.
    EXPECT_EXIT(IupShow(dialog), ::testing::ExitedWithCode(1),
                "^toolkit: cannot show a dialog: the display \":99\" named in DISPLAY cannot be "
                "opened \\(is an X server running there\\?\\)\n$");
    iup::noteDisplayUnavailable(nullptr);

    // What needs no display goes on quietly.
    EXPECT_EQ(IupHide(dialog), IUP_NOERROR);
    EXPECT_EQ(IupGetFocus(), nullptr);
    int mapped = 0;
    dialog->native = &mapped;
    // A mapped element has its attribute changes passed on to the backend, so this checks that the
    // null backend takes such a call without ending the process.
    IupSetAttribute(dialog, "TITLE", "t");
    dialog->native = nullptr;
}

}  // namespace
