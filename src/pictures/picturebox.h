#pragma once

#include "pictures/picture.h"

#include <QWidget>

// Shows one picture, anchored at its top-left corner, shrunk to fit without smoothing and never
// enlarged; it paints nothing where the picture does not reach. A disabled box draws the same.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    const Picture& picture() const { return picture_; }
    void setPicture(Picture picture);
    void clear();

    // A window definition names its picture as a resource holding JPEG data.
    QString embeddedPicture() const { return embeddedPicture_; }
    // Shows the named resource, shared with every box that shows it too; a failure leaves the box
    // as it was.
    void setEmbeddedPicture(const QString& resourcePath);

    // The area the picture covers in the box's coordinates (empty without a picture).
    QRect destination() const;

    // Lets screen readers see picture boxes as images. Call once the application exists.
    static void exposeToAccessibility();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture picture_;
    QString embeddedPicture_;
};
