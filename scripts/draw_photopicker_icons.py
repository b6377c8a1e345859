# Draws the picker's icons (resources/HLPhotoPicker.bundle, @2x PNG) from simple shapes: python3 scripts/draw_photopicker_icons.py resources/HLPhotoPicker.bundle
import math, struct, zlib, sys, os

def png(path, w, h, pixels):
    raw = b''.join(b'\x00' + bytes(sum((list(p) for p in pixels[y*w:(y+1)*w]), [])) for y in range(h))
    def chunk(t, d):
        c = struct.pack('>I', len(d)) + t + d
        return c + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)

def render(w, h, layers, ss=4):
    # layers: list of (inside(x, y) -> bool, (r, g, b, a)) drawn in order, coordinates in points
    out = []
    for py in range(h):
        for px in range(w):
            r = g = b = a = 0.0
            for sy in range(ss):
                for sx in range(ss):
                    x = (px + (sx + 0.5) / ss) / 2
                    y = (py + (sy + 0.5) / ss) / 2
                    cr = cg = cb = ca = 0.0
                    for inside, (lr, lg, lb, la) in layers:
                        if inside(x, y):
                            al = la / 255
                            cr = lr * al + cr * (1 - al)
                            cg = lg * al + cg * (1 - al)
                            cb = lb * al + cb * (1 - al)
                            ca = al + ca * (1 - al)
                    r += cr; g += cg; b += cb; a += ca
            n = ss * ss
            a /= n
            if a > 0:
                out.append((int(r / n / a + 0.5), int(g / n / a + 0.5), int(b / n / a + 0.5), int(a * 255 + 0.5)))
            else:
                out.append((0, 0, 0, 0))
    return out

def disc(cx, cy, rad):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad

def ring(cx, cy, rad, width):
    return lambda x, y: (rad - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad

def segment(x1, y1, x2, y2, width):
    def inside(x, y):
        dx, dy = x2 - x1, y2 - y1
        t = max(0, min(1, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        return (x - x1 - t * dx) ** 2 + (y - y1 - t * dy) ** 2 <= (width / 2) ** 2
    return inside

def rect(x, y, w, h):
    return lambda px, py: x <= px <= x + w and y <= py <= y + h

def either(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)

WHITE = (255, 255, 255, 255)
GREEN = (7, 193, 96, 255)
DARK = (28, 25, 25, 255)
GREY = (184, 184, 184, 255)
PRESSED = (140, 140, 140, 255)

icons = {
    'icon_pod_photoPicker_icloud': (22, 16, [
        (either(disc(8, 9, 4.5), disc(13, 7, 5.5), disc(17, 10, 3.5), rect(8, 9, 9, 4.5)), WHITE)]),
    'icon_pod_photoPicker_status_normal': (20, 20, [
        (disc(10, 10, 9.5), (0, 0, 0, 50)), (ring(10, 10, 9.5, 1.5), WHITE)]),
    'icon_pod_photoPicker_status_selected': (20, 20, [(disc(10, 10, 9.5), GREEN)]),
    # The previewer's bar is white: its unchosen button is a grey ring, not the grid's white one.
    'icon_pod_photoPicker_status_disable': (20, 20, [
        (disc(10, 10, 9.5), (0, 0, 0, 12)), (ring(10, 10, 9.5, 1.5), GREY)]),
    'icon_pod_photoPicker_original_status_normal': (18, 18, [(ring(9, 9, 8, 1.2), GREEN)]),
    'icon_pod_photoPicker_original_status_selected': (18, 18, [
        (ring(9, 9, 8, 1.2), GREEN), (disc(9, 9, 5), GREEN)]),
    'icon_pod_photoPicker_indicator_gray': (8, 14, [
        (either(segment(1.5, 1.5, 6.5, 7, 1.5), segment(6.5, 7, 1.5, 12.5, 1.5)), GREY)]),
    'icon_pod_photoPicker_nav_back_normal': (12, 20, [
        (either(segment(10, 2, 2, 10, 2), segment(2, 10, 10, 18, 2)), DARK)]),
    'icon_pod_photoPicker_nav_back_high': (12, 20, [
        (either(segment(10, 2, 2, 10, 2), segment(2, 10, 10, 18, 2)), PRESSED)]),
}
for name, colour in (('normal', DARK), ('high', PRESSED)):
    frame = either(rect(2, 4, 18, 1.5), rect(2, 18.5, 18, 1.5), rect(2, 4, 1.5, 16), rect(18.5, 4, 1.5, 16))
    hill = lambda x, y: 6 <= y <= 18.5 and y >= 18.5 - (x - 4) * 1.2 and y >= 18.5 - (16 - x) * 1.2 and 4 <= x <= 16
    icons['icon_pod_photoPicker_nav_brand_' + name] = (22, 24, [
        (frame, colour), (hill, colour), (disc(15.5, 8.5, 1.8), colour)])

def triangle(x1, y1, x2, y2, x3, y3):
    def side(ax, ay, bx, by, x, y):
        return (bx - ax) * (y - ay) - (by - ay) * (x - ax)
    def inside(x, y):
        s1, s2, s3 = side(x1, y1, x2, y2, x, y), side(x2, y2, x3, y3, x, y), side(x3, y3, x1, y1, x, y)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return inside

icons['icon_pod_photoPicker_videoPlay_gray'] = (60, 60, [
    (disc(30, 30, 28), (0, 0, 0, 90)), (ring(30, 30, 28, 2), WHITE), (triangle(24, 19, 42, 30, 24, 41), WHITE)])
for name, colour in (('normal', DARK), ('high', PRESSED)):
    bin_ = either(segment(15, 16, 29, 16, 1.5), segment(19, 16, 19, 13.5, 1.5), segment(19, 13.5, 25, 13.5, 1.5),
                  segment(25, 13.5, 25, 16, 1.5), segment(16.5, 18, 17.5, 31, 1.5), segment(17.5, 31, 26.5, 31, 1.5),
                  segment(26.5, 31, 27.5, 18, 1.5), segment(20.5, 20.5, 20.5, 28.5, 1.5),
                  segment(23.5, 20.5, 23.5, 28.5, 1.5))
    icons['icon_pod_photoPicker_nav_delete_' + name] = (44, 44, [(bin_, colour)])

folder = sys.argv[1]
for name, (w, h, layers) in icons.items():
    png(os.path.join(folder, name + '@2x.png'), w * 2, h * 2, render(w * 2, h * 2, layers))
