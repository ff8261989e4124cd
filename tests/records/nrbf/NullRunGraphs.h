/*
 * Make builds a graph whose holder has a grid, a list, a jagged array and an object array, each
 * with runs of n nulls at the start, between filled cells and at the end. Points are numbered in
 * the order they are made, so a misplaced cell changes the text. Render walks the same four
 * members and passes their cells to a Line, which gathers neighbouring nulls into one count.
 */
#pragma once

// Arrays with runs of null cells, built in C++ the way tests/records/interop/NullRuns.cs
// builds them for BinaryFormatter, and the same one-line-per-row rendering of their cells:
// a stream of either side renders to the same text when every cell is in place.
#include "records/nrbf/DotNet.h"

#include <memory>
#include <string>
#include <vector>

namespace Quenrix::Nrbf::NullRuns {

// A null run of up to 255 can be stored with a one-byte count and a longer one needs four bytes,
// so 255 and 256 lie on either side of that border.
inline constexpr int kRuns[] = {2, 3, 255, 256, 300};

inline std::string Library()
{
    return DotNet::LibraryName("NullRuns", "0.0.0.0");
}

// The Holder of NullRuns.cs for runs of n nulls.
inline Graph Make(int n)
{
    Graph graph;
    const std::string lib = Library();
    const TypeInfo number = TypeInfo::Of(PrimitiveType::Double);
    const auto point = std::make_shared<const ClassInfo>(
        ClassInfo{"Quenrix.Point", lib, {"X", "Y", "RawY"}, {number, number, number}, true});
    const TypeInfo pointType = TypeInfo::Class("Quenrix.Point", lib);
    int next = 0;
    // Point k has X = k, Y = -k and RawY = k / 2, for example 3, -3 and 1.5, which lets Cell check
    // a point by itself. The order of the calls fixes the numbers, so moving one changes the
    // rendered text.
    const auto p = [&]() -> Value {
        ++next;
        const double x = next;
        return graph.Add(ClassObject{point, {Double{x}, Double{-x}, Double{0.5 * x}}});
    };
    const auto cells = [](int count) { return std::vector<Value>(std::size_t(count)); };
    const auto at = [](std::vector<Value>& v, int i) -> Value& { return v[std::size_t(i)]; };

    std::vector<Value> grid = cells(4 * (n + 2));
    const int w = n + 2;
    // The nulls lie before, between and after the filled cells of a row. For n = 2 the rows are:
    // null null 1 2; 3 null null 4; 5 6 null null; null null 7 8. Rows 2 and 3 meet in a run of 2n
    // nulls across the row border.
    at(grid, n) = p();
    at(grid, n + 1) = p();
    at(grid, w) = p();
    at(grid, w + n + 1) = p();
    at(grid, 2 * w) = p();
    at(grid, 2 * w + 1) = p();
    at(grid, 3 * w + n) = p();
    at(grid, 3 * w + n + 1) = p();
    const Value gridRef =
        graph.Add(ArrayObject::Rectangular(pointType, {4, n + 2}, std::move(grid)));

    std::vector<Value> items = cells(3 * n + 2);
    // Cells n and 2n + 1 split the 3n + 2 cells into three runs of n nulls. For n = 2 the points 9
    // and 10 land at 2 and 5.
    at(items, n) = p();
    at(items, 2 * n + 1) = p();
    const Value list = DotNet::AddList(graph, pointType, DotNet::Qualified("Quenrix.Point", lib),
                                       std::move(items), std::size_t(3 * n + 2));

    std::vector<Value> first = cells(n + 2);
    at(first, 0) = p();
    at(first, n + 1) = p();
    std::vector<Value> second = cells(n + 1);
    at(second, n) = p();
    std::vector<Value> outer = cells(3 * n + 2);
    // The inner arrays enter the graph before the outer one because its cells need their
    // references. For n = 2 the rendered row is _*2 [11 _*2 12] _*2 [_*2 13] _*2.
    at(outer, n) = graph.Add(ArrayObject::Single(pointType, std::move(first)));
    at(outer, 2 * n + 1) = graph.Add(ArrayObject::Single(pointType, std::move(second)));
    ArrayObject jagged =
        ArrayObject::Single(TypeInfo::Class("Quenrix.Point[]", lib), std::move(outer));
    // Single sets up a plain one-dimensional array; marking it jagged must happen before the move
    // into the graph below.
    jagged.arrayType = BinaryArrayType::Jagged;
    const Value jaggedRef = graph.Add(std::move(jagged));

    std::vector<Value> objects = cells(3 * n + 2);
    // Thirteen points precede this for any n, so the number is 14 and the text "15".
    at(objects, n) = std::int32_t{++next};
    at(objects, 2 * n + 1) = std::to_string(++next);
    const Value objectsRef = graph.Add(ArrayObject::Single(TypeInfo::Object(), std::move(objects)));

    const auto holder = std::make_shared<const ClassInfo>(
        ClassInfo{"Quenrix.Holder",
                  lib,
                  {"grid", "list", "jagged", "objects"},
                  {TypeInfo::Class("Quenrix.Point[,]", lib),
                   TypeInfo::SystemClass(DotNet::ListName(DotNet::Qualified("Quenrix.Point", lib))),
                   TypeInfo::Class("Quenrix.Point[][]", lib), TypeInfo::ObjectArray()},
                  true});
    graph.root = graph.Add(ClassObject{holder, {gridRef, list, jaggedRef, objectsRef}});
    return graph;
}

// The cells of one row: numbers, "_*K" for K nulls in a row, nested arrays in brackets.
class Line {
public:
    // Nulls are only counted here; the run is written when something else follows or the line is
    // taken, which is how neighbours merge.
    void Null() { ++nulls; }
    void Text(const std::string& text)
    {
        // The pending nulls must go out first, or they would appear after the text they precede.
        Flush();
        Separate();
        out += text;
    }
    void Open()
    {
        Flush();
        Separate();
        out += '[';
    }
    void Close()
    {
        Flush();
        out += ']';
    }
    std::string Take()
    {
        Flush();
        return std::move(out);
    }

private:
    void Separate()
    {
        // No space at the start of the line or straight after an opening bracket.
        if (!out.empty() && out.back() != '[')
            out += ' ';
    }
    void Flush()
    {
        if (nulls == 0)
            return;
        Separate();
        out += "_*" + std::to_string(nulls);
        nulls = 0;
    }
    std::string out;
    int nulls = 0;
};

// A point's number; a point not of the built pattern renders as "?".
inline void Cell(const Graph& graph, const Value& value, Line& line)
{
    if (IsNull(value))
        return line.Null();
    const ClassObject* point = graph.Class(value);
    const Value* x = point ? point->Member("X") : nullptr;
    const Value* y = point ? point->Member("Y") : nullptr;
    const Value* rawY = point ? point->Member("RawY") : nullptr;
    // The type test on X comes before std::get, which would throw on another type. Comparing whole
    // values also rejects a Y or RawY that is not a Double.
    if (!x || !y || !rawY || !std::holds_alternative<Double>(*x)
        || *y != Value{Double{-std::get<Double>(*x).value}}
        || *rawY != Value{Double{0.5 * std::get<Double>(*x).value}})
        return line.Text("?");
    line.Text(std::to_string(static_cast<int>(std::get<Double>(*x).value)));
}

// The Holder's cells as NullRuns.cs dumps them; "?" wherever the graph is not of that shape.
inline std::string Render(const Graph& graph)
{
    const ClassObject* holder = graph.Class(graph.root);
    const auto member = [&](const char* name) {
        const Value* value = holder ? holder->Member(name) : nullptr;
        // A missing holder or member turns into a null value, so the callers below need no check
        // of their own.
        return value ? *value : Value{};
    };
    std::string out;
    // The rank is tested before lengths[1] is read, since an array of one dimension has no second
    // length.
    if (const ArrayObject* grid = graph.Array(member("grid")); grid && grid->lengths.size() == 2) {
        const auto columns = static_cast<std::size_t>(grid->lengths[1]);
        for (std::size_t r = 0; r < static_cast<std::size_t>(grid->lengths[0]); ++r) {
            // Each row gets its own Line, so a null run that crosses a row border is counted
            // separately in both rows.
            Line line;
            for (std::size_t c = 0; c < columns; ++c)
                Cell(graph, grid->elements[r * columns + c], line);
            out += "grid " + std::to_string(r) + ": " + line.Take() + '\n';
        }
    } else {
        out += "grid: ?\n";
    }
    Line list;
    if (const auto items = DotNet::ListItems(graph, member("list")))
        for (const Value& item : *items)
            Cell(graph, item, list);
    else
        list.Text("?");
    out += "list: " + list.Take() + '\n';
    Line jagged;
    if (const ArrayObject* outer = graph.Array(member("jagged"))) {
        for (const Value& element : outer->elements) {
            if (IsNull(element)) {
                jagged.Null();
                continue;
            }
            const ArrayObject* inner = graph.Array(element);
            if (!inner) {
                jagged.Text("?");
                continue;
            }
            // The brackets end any run of nulls, so those of the outer array never merge with
            // those inside.
            jagged.Open();
            for (const Value& cell : inner->elements)
                Cell(graph, cell, jagged);
            jagged.Close();
        }
    }
    out += "jagged: " + jagged.Take() + '\n';
    Line objects;
    if (const ArrayObject* array = graph.Array(member("objects"))) {
        for (const Value& element : array->elements) {
            if (IsNull(element))
                objects.Null();
            else if (const auto* number = std::get_if<std::int32_t>(&element))
                objects.Text(std::to_string(*number));
            else if (const auto* text = std::get_if<std::string>(&element))
                objects.Text('"' + *text + '"');
            else
                objects.Text("?");
        }
    }
    out += "objects: " + objects.Take() + '\n';
    return out;
}

} // namespace Quenrix::Nrbf::NullRuns
