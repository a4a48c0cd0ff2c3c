#!/usr/bin/env python3
"""Fails on code that breaks the conventions every screen relies on.

Four rules, over the sources of src/ (and tools/ and server/ for the first
three):
- static: no hand-written single instance outside the one service
  mechanism: a static pointer or reference named like an instance
  (`static inline Foo* instance_`, `static Foo* shared;`), or an `Ensure()`
  that makes a service on first use. The mechanism's own files are listed
  in MECHANISM below.
- reply: no protocol cast (`dynamic_pointer_cast<protocol::X>`, or one of
  a `ProtocolPtr`) and no hand-written reply lambda (a lambda taking a
  named `ClientBase::ProtocolPtr`) outside src/api: a screen takes its reply
  through `Reply(owner, &X::OnY)` or `IndicatorReply`.
- catch: no empty `catch` block (comments alone count as empty): a caught
  failure is logged or handled.
- register: a popup or tab panel is registered from the folder of the
  feature that owns it: the templates named in a registration call are
  declared under the same feature folder (src/<feature>/) as the file that
  registers them, and src/boot registers none itself.

usage: check_conventions.py ROOT              check ROOT
       check_conventions.py --self-test ROOT  prove each rule catches a planted case
"""
import os
import re
import sys
import tempfile

SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".inl")
CHECKED = ("src", "tools", "server")

# The files of the one service mechanism, where single instances are made.
MECHANISM = {
    "src/engine/scene/ServiceSlot.h",
    "src/engine/scene/Singleton.h",
}

STATIC_INSTANCE = re.compile(
    r"\bstatic\s+(?:inline\s+)?(?:const\s+)?[\w:<>,\s]*?[\w>]\s*[*&]\s*"
    r"(?:s_|g_|the)?(?:instance|shared|singleton|holder)_?\s*(?:=|;|\{)",
    re.I,
)
# A function-local or member static object named as an instance.
STATIC_OBJECT = re.compile(
    r"\bstatic\s+(?:inline\s+)?[A-Z][\w:<>]*\s+(?:s_|g_|the)?(?:instance|shared|singleton)_?\s*(?:=|;|\{|\()",
    re.I,
)
ENSURE = re.compile(r"\bstatic\s+[\w:<>]+\s*[*&]\s*Ensure\s*\(\s*\)")
PROTOCOL_CAST = re.compile(r"dynamic_pointer_cast\s*<\s*(?:::)?(?:mallowfen::)?protocol::")
PROTOCOL_PTR_CAST = re.compile(r"dynamic_pointer_cast\s*<[^>]*>\s*\(\s*(?:protocol|proto|p|m)\s*\)")
# A lambda that takes a reply's protocol by name (and so may cast it); a
# callback that passes one by, unnamed, is not a reply handler.
REPLY_LAMBDA = re.compile(
    r"\[[^\]\[]*\]\s*\([^()]*ClientBase::ProtocolPtr\s+[A-Za-z_]\w*[^()]*\)")
EMPTY_CATCH = re.compile(r"\bcatch\s*\([^)]*\)\s*\{(?:\s|//[^\n]*\n|/\*.*?\*/)*\}", re.S)
# A registration call and the templates it names.
REGISTRATION = re.compile(
    r"(?:MenuPanelRegistry|PopupRegistry|Popups)\s*(?:::\s*Shared\s*\(\s*\)\s*\.|::)\s*"
    r"(?:Register|Add)\s*<[^;]*?;",
    re.S,
)
TEMPLATE_NAME = re.compile(r"\b([A-Z]\w*Template)\s*\(")
TEMPLATE_DECL = re.compile(r"\b(?:engine::)?Template<[^;{]*>\s+([A-Z]\w*Template)\s*\(")


def sources(root, tops):
    for top in tops:
        base = os.path.join(root, top)
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    path = os.path.join(dirpath, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/"), path


def strip_strings(text):
    """Blanks string literals, so that code-like text inside them is not read."""
    return re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


def feature_of(rel):
    """src/home/x/y.cpp -> src/home; other trees -> None."""
    parts = rel.split("/")
    return "/".join(parts[:2]) if parts[0] == "src" and len(parts) > 2 else None


def check(root):
    problems = []
    texts = {}
    for rel, path in sources(root, CHECKED):
        with open(path, encoding="utf-8", errors="replace") as f:
            texts[rel] = strip_strings(f.read())

    for rel, text in texts.items():
        if rel not in MECHANISM:
            for rx, what in ((STATIC_INSTANCE, "a hand-written static instance"),
                             (STATIC_OBJECT, "a hand-written static instance"),
                             (ENSURE, "an Ensure() outside the service mechanism")):
                for m in rx.finditer(text):
                    problems.append(f"{rel}:{line_of(text, m.start())}: static: {what}: {m.group(0).strip()}")
        if rel.startswith("src/") and not rel.startswith("src/api/"):
            seen = set()
            for rx, what in ((PROTOCOL_CAST, "a protocol cast outside src/api"),
                             (PROTOCOL_PTR_CAST, "a cast of a reply's protocol outside src/api"),
                             (REPLY_LAMBDA, "a hand-written reply lambda outside src/api")):
                for m in rx.finditer(text):
                    where = line_of(text, m.start())
                    if where not in seen:
                        seen.add(where)
                        problems.append(f"{rel}:{where}: reply: {what}")
        for m in EMPTY_CATCH.finditer(text):
            problems.append(f"{rel}:{line_of(text, m.start())}: catch: an empty catch drops a failure unlogged")

    # Where each template is declared.
    declared = {}
    for rel, text in texts.items():
        if rel.startswith("src/") and rel.endswith((".h", ".hpp")):
            for m in TEMPLATE_DECL.finditer(text):
                declared.setdefault(m.group(1), set()).add(feature_of(rel))
    for rel, text in texts.items():
        if not rel.startswith("src/"):
            continue
        for m in REGISTRATION.finditer(text):
            # A registration shown in a comment (an example) registers nothing.
            line_start = text.rfind("\n", 0, m.start()) + 1
            if text[line_start:m.start()].lstrip().startswith("//"):
                continue
            where = line_of(text, m.start())
            if rel.startswith("src/boot/"):
                problems.append(f"{rel}:{where}: register: boot registers a screen itself; "
                                "its feature's Register...Screens() does")
                continue
            mine = feature_of(rel)
            for name in TEMPLATE_NAME.findall(m.group(0)):
                folders = declared.get(name)
                if folders and mine not in folders:
                    problems.append(f"{rel}:{where}: register: {name} belongs to "
                                    f"{', '.join(sorted(f or '?' for f in folders))}, "
                                    f"registered from {mine}")
    return problems


def write(root, rel, text):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def self_test(real_root):
    failures = []
    if check(real_root):
        failures.append("the real tree does not pass")
    plants = {
        "static": ("src/home/Plant.h",
                   "class Plant {\n  static inline Plant* instance_ = nullptr;\n};\n"),
        "ensure": ("src/services/Plant.h",
                   "class Plant {\n public:\n  static Plant& Ensure();\n};\n"),
        "reply": ("src/home/Plant.cpp",
                  "void F() {\n  client->Login([self](ClientBase::RESULTTYPE r, ClientBase::ProtocolPtr p) {\n"
                  "    auto m = std::dynamic_pointer_cast<protocol::login>(p);\n  });\n}\n"),
        "catch": ("tools/plant/Plant.cpp",
                  "void F() {\n  try {\n    G();\n  } catch (const std::exception&) {\n    // nothing\n  }\n}\n"),
        "register": ("src/home/PlantScreens.cpp",
                     "void RegisterPlant() {\n  PopupRegistry::Add<Plant>(ShopPlantTemplate());\n}\n"),
        "boot": ("src/boot/Plant.cpp",
                 "void B() {\n  MenuPanelRegistry::Shared().Register<HomePanel>(HomeTemplate());\n}\n"),
    }
    expected = {"static": "static:", "ensure": "Ensure()", "reply": "reply:", "catch": "catch:",
                "register": "register: ShopPlantTemplate belongs to src/shop", "boot": "boot registers"}
    for key, (rel, text) in plants.items():
        with tempfile.TemporaryDirectory() as tmp:
            write(tmp, rel, text)
            write(tmp, "src/shop/ShopPlant.h", "engine::Template<ShopPlant> ShopPlantTemplate();\n")
            found = check(tmp)
            if not any(expected[key] in p for p in found):
                failures.append(f"{key}: the planted case was not reported ({found})")
    # Nothing is reported for the forms that are allowed.
    with tempfile.TemporaryDirectory() as tmp:
        write(tmp, "src/shop/ShopPlant.h", "engine::Template<ShopPlant> ShopPlantTemplate();\n")
        write(tmp, "src/shop/ShopScreens.cpp",
              "void RegisterShopScreens() {\n  PopupRegistry::Add<ShopPlant>(ShopPlantTemplate());\n}\n")
        write(tmp, "src/api/Reply.h",
              "auto f = [](ClientBase::RESULTTYPE r, ClientBase::ProtocolPtr protocol) {\n"
              "  auto m = std::dynamic_pointer_cast<protocol::login>(protocol);\n};\n")
        write(tmp, "src/home/Logged.cpp",
              'void F() {\n  try {\n    G();\n  } catch (const std::exception& e) {\n'
              '    Debug::LogException(e);\n  }\n  const char* s = "catch (...) {}";\n}\n')
        found = check(tmp)
        if found:
            failures.append(f"allowed forms were reported: {found}")
    for f in failures:
        print(f"check_conventions self-test: {f}", file=sys.stderr)
    return 1 if failures else 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--self-test":
        return self_test(argv[2])
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    problems = check(argv[1])
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"check_conventions: {len(problems)} problem(s)", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
