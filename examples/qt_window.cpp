// SPDX-License-Identifier: MIT
/*
 * qt_window.cpp: the camera library in a Qt 6 QOpenGLWidget: a lit box
 * (lit_box.h, OpenGL 3.3 core through libepoxy), the Qt adapter handing the
 * widget's mouse, wheel, keys and touch to the camera. Left drag turns,
 * right drag twists, the wheel zooms at the pointer, the camera's keys work
 * (Shift+D resets); V writes the view's line of text on standard output;
 * Esc closes. It draws a frame when something changed, and while damping
 * carries a motion on.
 */
#include "lit_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QOpenGLWidget>
#include <QSurfaceFormat>

#include <cstdio>

#include "camera/camera.h"
#include "camera/camera_qt.h"

namespace {

class BoxView : public QOpenGLWidget {
public:
    BoxView() {
        setWindowTitle("qt_window");
        resize(640, 480);
        camCreate(this);
        camSetBox(this, -kLitBoxHalf[0], kLitBoxHalf[0], -kLitBoxHalf[1], kLitBoxHalf[1],
                  -kLitBoxHalf[2], kLitBoxHalf[2]);
        adapter_ = new CamQtAdapter(this, this); /* also the viewport */
        camReset(this);
    }
    ~BoxView() override {
        delete adapter_;
        camDestroy(this);
    }
    BoxView(const BoxView&) = delete;
    BoxView& operator=(const BoxView&) = delete;

protected:
    void initializeGL() override {
        if (!litBoxCreate(&box_)) {
            std::fprintf(stderr, "qt_window: the box's shaders do not build\n");
        }
    }
    void paintGL() override {
        float view[16], projection[16];
        adapter_->frame(); /* smooth motion, and the next frame while it moves */
        glClearColor(0.16f, 0.17f, 0.20f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camGetViewMatrixf(this, view);
        camGetProjectionMatrixf(this, CAM_CLIP_MINUS_ONE_TO_ONE, projection);
        litBoxDraw(&box_, view, projection);
    }
    /* The keys the camera did not take come here. */
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            close();
        } else if (event->key() == Qt::Key_V) {
            CamView shown;
            char line[CAM_VIEW_TEXT_SIZE];
            camGetView(this, &shown);
            if (camFormatView(&shown, line, sizeof line)) {
                std::printf("%s\n", line);
                std::fflush(stdout);
            }
        }
    }

private:
    CamQtAdapter* adapter_ = nullptr;
    LitBox box_{};
};

}  // namespace

int main(int argc, char** argv) {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
    QApplication application(argc, argv);
    BoxView view;
    view.show();
    return QApplication::exec();
}
