// SPDX-License-Identifier: Apache-2.0
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * Checks compiled host classes against the methods the library looks up (the table in
 * src/platform/android/HostMethods.h): each must exist, static, with the JNI signature the
 * library uses, and native exactly where the library registers it.
 * Arguments: CLASSES_DIR... --table HostMethods.h --table AppEntry.h --class ROLE=path ...
 * [--missing NAME]...
 */
public final class HostMethodCheck {
    static String descriptor(Class<?> c) {
        if (c.isArray()) return "[" + descriptor(c.getComponentType());
        if (c == int.class) return "I";
        if (c == boolean.class) return "Z";
        if (c == float.class) return "F";
        if (c == long.class) return "J";
        if (c == double.class) return "D";
        if (c == byte.class) return "B";
        if (c == char.class) return "C";
        if (c == short.class) return "S";
        if (c == void.class) return "V";
        return "L" + c.getName().replace('.', '/') + ";";
    }

    static String signature(Method m) {
        StringBuilder s = new StringBuilder("(");
        for (Class<?> p : m.getParameterTypes()) s.append(descriptor(p));
        return s.append(")").append(descriptor(m.getReturnType())).toString();
    }

    public static void main(String[] args) throws Exception {
        List<URL> dirs = new ArrayList<>();
        Map<String, String> classes = new HashMap<>();
        List<String> allowedMissing = new ArrayList<>();
        List<Path> tables = new ArrayList<>();
        for (int i = 0; i < args.length; i++) {
            if (args[i].equals("--table")) tables.add(Path.of(args[++i]));
            else if (args[i].equals("--class")) {
                String[] kv = args[++i].split("=", 2);
                classes.put(kv[0], kv[1]);
            } else if (args[i].equals("--missing")) allowedMissing.add(args[++i]);
            else dirs.add(Path.of(args[i]).toUri().toURL());
        }
        ClassLoader loader = new URLClassLoader(dirs.toArray(new URL[0]), null);
        // The library's rows (HostMethods.h) and the game's native methods (AppEntry.h), which
        // the library registers on the JNI helper class.
        Pattern row = Pattern.compile("\\{HostClassId::(\\w+), \"(\\w+)\", \"([^\"]+)\", (true|false)\\}");
        Pattern gameRow = Pattern.compile("\\{\"(\\w+)\", NativeArgument::(Text|None),");
        List<String[]> rows = new ArrayList<>();
        for (Path table : tables) {
            String text = Files.readString(table);
            for (Matcher m = row.matcher(text); m.find();)
                rows.add(new String[] {m.group(1), m.group(2), m.group(3), m.group(4)});
            for (Matcher m = gameRow.matcher(text); m.find();)
                rows.add(new String[] {"JniHelper", m.group(1),
                                       m.group(2).equals("Text") ? "(Ljava/lang/String;)V" : "()V", "true"});
        }
        int checked = 0;
        List<String> faults = new ArrayList<>();
        for (String[] r : rows) {
            checked++;
            String role = r[0], name = r[1];
            boolean wantNative = r[3].equals("true");
            String path = classes.get(role);
            if (path == null) {
                faults.add("no class given for " + role);
                continue;
            }
            String sig = r[2].replace("@activity", classes.getOrDefault("Activity", "?"));
            String where = path + "." + name + sig;
            Class<?> c;
            try {
                c = Class.forName(path.replace('/', '.'), false, loader);
            } catch (ClassNotFoundException e) {
                faults.add(where + ": no class " + path);
                continue;
            }
            Method found = null;
            for (Method method : c.getDeclaredMethods())
                if (method.getName().equals(name) && signature(method).equals(sig)) found = method;
            if (found == null) {
                if (!allowedMissing.contains(name)) faults.add(where + ": missing");
                continue;
            }
            if (!Modifier.isStatic(found.getModifiers())) faults.add(where + ": not static");
            if (Modifier.isNative(found.getModifiers()) != wantNative)
                faults.add(where + (wantNative ? ": must be native" : ": must not be native"));
        }
        if (checked == 0) faults.add("no methods found in " + tables);
        for (String f : faults) System.out.println("host method: " + f);
        System.out.println(checked + " host methods checked, " + faults.size() + " faults");
        System.exit(faults.isEmpty() ? 0 : 1);
    }
}
