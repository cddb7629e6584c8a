#!/usr/bin/env python3
"""A board simulated on a pseudo-terminal, to try the board windows without
a board. Prints the device to give the program (key "Port" of the "Arduino"
section of the user settings file, or pass --ini to write it there).

  carte_simulee.py temps     lines "t,x,y" (time in s) ten times a second
  carte_simulee.py oscillo   one sweep of 512 lines "t_us,v1,v2" per "Start"
  carte_simulee.py point     one line "v1,v2" per "?" received
"""
import argparse, math, os, pty, select, time, tty

p = argparse.ArgumentParser()
p.add_argument("mode", choices=["temps", "oscillo", "point"])
p.add_argument("--ini", help="user settings file whose Port key is set")
a = p.parse_args()
maitre, esclave = pty.openpty()
tty.setraw(esclave)
nom = os.ttyname(esclave)
if a.ini:
    lignes = open(a.ini, encoding="utf-8").read().splitlines() if os.path.exists(a.ini) else []
    if "[Arduino]" not in lignes:
        lignes += ["[Arduino]"]
    lignes = [l for l in lignes if not l.startswith("Port=")]
    lignes.insert(lignes.index("[Arduino]") + 1, "Port=" + nom)
    open(a.ini, "w", encoding="utf-8").write("\n".join(lignes) + "\n")
print(nom, flush=True)


def ecrit(b):
    while b:
        try:
            b = b[os.write(maitre, b):]
        except BlockingIOError:
            time.sleep(0.001)


t0, recu, k = time.time(), b"", 0
while True:
    if select.select([maitre], [], [], 0.1)[0]:
        recu += os.read(maitre, 1000)
    if a.mode == "temps":
        t = time.time() - t0
        ecrit(("%.3f,%.3f,%.3f\r\n" % (t, 3 * math.sin(2 * t), 2 * math.cos(3 * t))).encode())
    elif a.mode == "oscillo":
        while b"Start\n" in recu:
            recu = recu.replace(b"Start\n", b"", 1)
            ecrit("".join("%d,%d,%d\r\n" % (i * 500, 512 + 400 * math.sin(2 * math.pi * i / 100 + k),
                                              512 + 300 * math.sin(2 * math.pi * i / 37)) for i in range(512)).encode())
            k += 1
    else:
        while b"?" in recu:
            recu = recu.replace(b"?", b"", 1)
            ecrit(("%d,%d\r\n" % (500 + 100 * math.sin(k / 5), 300 + k)).encode())
            k += 1
