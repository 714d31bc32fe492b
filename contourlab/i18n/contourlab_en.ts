<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>comparison</name>
    <message>
        <source>Наискорейший спуск</source>
        <translation>Steepest descent</translation>
    </message>
    <message>
        <source>Флетчер-Ривс</source>
        <translation>Fletcher-Reeves</translation>
    </message>
    <message>
        <source>Ньютон</source>
        <translation>Newton</translation>
    </message>
    <message>
        <source>Ньютон обобщенный</source>
        <translation>Generalized Newton</translation>
    </message>
    <message>
        <source>ДФП</source>
        <translation>DFP</translation>
    </message>
    <message>
        <source>Регулярный симплекс</source>
        <translation>Regular simplex</translation>
    </message>
    <message>
        <source>Нелдер-Мид</source>
        <translation>Nelder-Mead</translation>
    </message>
    <message>
        <source>Не запускался</source>
        <translation>Not run</translation>
    </message>
    <message>
        <source>Точность достигнута</source>
        <translation>Tolerance reached</translation>
    </message>
    <message>
        <source>Зацикливание</source>
        <translation>Cycle</translation>
    </message>
    <message>
        <source>Расходимость</source>
        <translation>Divergence</translation>
    </message>
    <message>
        <source>Сбой</source>
        <translation>Failure</translation>
    </message>
    <message>
        <source>Предел шагов</source>
        <translation>Step limit</translation>
    </message>
    <message>
        <source>Прервано</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>БФГШ</source>
        <translation>BFGS</translation>
    </message>
    <message>
        <source>Доверительная область</source>
        <translation>Trust region</translation>
    </message>
    <message>
        <source>Градиентный спуск</source>
        <translation>Gradient descent</translation>
    </message>
    <message>
        <source>Тяжелый шарик</source>
        <translation>Heavy ball</translation>
    </message>
    <message>
        <source>Нестеров</source>
        <translation>Nesterov</translation>
    </message>
    <message>
        <source>Adam</source>
        <translation>Adam</translation>
    </message>
</context>
<context>
    <name>contourlab::about_box</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Учебная лаборатория численных методов</source>
        <translation>Teaching laboratory of numerical methods</translation>
    </message>
    <message>
        <source>Минимизация функций двух переменных: карта линий уровня</source>
        <translation>Minimization of functions of two variables: a map of level lines</translation>
    </message>
    <message>
        <source>Кафедра вычислительной математики</source>
        <translation>Department of Computational Mathematics</translation>
    </message>
    <message>
        <source>Авторы: разработчики contourlab</source>
        <translation>Authors: the developers of contourlab</translation>
    </message>
    <message>
        <source>Версия %1, 2026</source>
        <translation>Version %1, 2026</translation>
    </message>
</context>
<context>
    <name>contourlab::adam_dialog</name>
    <message>
        <source>Параметры метода Adam</source>
        <translation>Parameters of Adam</translation>
    </message>
    <message>
        <source>Шаг α:</source>
        <translation>Step α:</translation>
    </message>
    <message>
        <source>Наибольшее перемещение по координате за шаг (примерно)</source>
        <translation>The largest move of a coordinate in a step (about)</translation>
    </message>
    <message>
        <source>Затухание среднего градиента</source>
        <translation>Decay of the mean gradient</translation>
    </message>
    <message>
        <source>Затухание среднего квадрата градиента</source>
        <translation>Decay of the mean square of the gradient</translation>
    </message>
    <message>
        <source>Добавка к знаменателю</source>
        <translation>Added to the denominator</translation>
    </message>
    <message>
        <source>Нужно: α &gt; 0, 0 ≤ β₁ &lt; 1, 0 ≤ β₂ &lt; 1, ε &gt; 0.</source>
        <translation>Required: α &gt; 0, 0 ≤ β₁ &lt; 1, 0 ≤ β₂ &lt; 1, ε &gt; 0.</translation>
    </message>
</context>
<context>
    <name>contourlab::cancel_dialog</name>
    <message>
        <source>Я думаю...</source>
        <translation>Thinking...</translation>
    </message>
    <message>
        <source>Идет обработка данных. Для отмены нажмите кнопку</source>
        <translation>Processing the data. To cancel, press the button</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Да не эту!</source>
        <translation>Not this one!</translation>
    </message>
</context>
<context>
    <name>contourlab::comparison_model</name>
    <message>
        <source>Метод</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Шагов</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>Выч. F</source>
        <translation>F evals</translation>
    </message>
    <message>
        <source>Выч. ∇F</source>
        <translation>∇F evals</translation>
    </message>
    <message>
        <source>Выч. ∇²F</source>
        <translation>∇²F evals</translation>
    </message>
    <message>
        <source>До минимума</source>
        <translation>To minimum</translation>
    </message>
    <message>
        <source>Окончание</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Время, мс</source>
        <translation>Time, ms</translation>
    </message>
    <message>
        <source>Метод минимизации</source>
        <translation>Minimization method</translation>
    </message>
    <message>
        <source>Число шагов метода</source>
        <translation>Number of steps of the method</translation>
    </message>
    <message>
        <source>Сколько раз метод вычислил значение функции (с одномерным поиском)</source>
        <translation>How many times the method evaluated the function (line searches included)</translation>
    </message>
    <message>
        <source>Сколько раз метод вычислил градиент</source>
        <translation>How many times the method evaluated the gradient</translation>
    </message>
    <message>
        <source>Сколько раз метод вычислил матрицу вторых производных</source>
        <translation>How many times the method evaluated the matrix of second derivatives</translation>
    </message>
    <message>
        <source>Последняя точка: x₁</source>
        <translation>Last point: x₁</translation>
    </message>
    <message>
        <source>Последняя точка: x₂</source>
        <translation>Last point: x₂</translation>
    </message>
    <message>
        <source>Значение функции в последней точке</source>
        <translation>Value of the function at the last point</translation>
    </message>
    <message>
        <source>Норма градиента в последней точке</source>
        <translation>Norm of the gradient at the last point</translation>
    </message>
    <message>
        <source>Расстояние от последней точки до ближайшего известного минимума</source>
        <translation>Distance from the last point to the nearest known minimum</translation>
    </message>
    <message>
        <source>Чем закончился расчет</source>
        <translation>How the run ended</translation>
    </message>
    <message>
        <source>Время шагов метода, миллисекунды</source>
        <translation>Time of the method&apos;s steps, milliseconds</translation>
    </message>
    <message>
        <source>Конечная точка</source>
        <translation>End point</translation>
    </message>
    <message>
        <source>Что за точка последняя: по собственным числам матрицы вторых производных, росту F и норме градиента</source>
        <translation>What the last point is: by the eigenvalues of the Hessian, the rise of F and the gradient&apos;s norm</translation>
    </message>
</context>
<context>
    <name>contourlab::comparison_window</name>
    <message>
        <source>Сравнение методов</source>
        <translation>Comparison of methods</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Прервать сравнение; законченные расчеты останутся</source>
        <translation>Stop the comparison; the finished runs stay</translation>
    </message>
    <message>
        <source>Сделать текущим методом</source>
        <translation>Make the current method</translation>
    </message>
    <message>
        <source>Выбрать метод выделенной строки в главном окне</source>
        <translation>Choose the method of the selected row in the main window</translation>
    </message>
    <message>
        <source>Кривые:</source>
        <translation>Curves:</translation>
    </message>
    <message>
        <source>Функция: %1; старт (%2; %3); погрешность %4; не более %5 шагов на метод</source>
        <translation>Function: %1; start (%2; %3); tolerance %4; at most %5 steps per method</translation>
    </message>
    <message>
        <source>Сравнение прервано</source>
        <translation>Comparison cancelled</translation>
    </message>
    <message>
        <source>Сравнение закончено</source>
        <translation>Comparison finished</translation>
    </message>
    <message>
        <source>Метод %1 из %2: %3, шагов: %4</source>
        <translation>Method %1 of %2: %3, steps: %4</translation>
    </message>
    <message>
        <source>Сохранить таблицу…</source>
        <translation>Save table…</translation>
    </message>
    <message>
        <source>Записать таблицу сравнения в файл CSV</source>
        <translation>Write the comparison table to a CSV file</translation>
    </message>
    <message>
        <source>Сохранить рисунок…</source>
        <translation>Save picture…</translation>
    </message>
    <message>
        <source>Записать карту с путями методов в файл PNG или SVG</source>
        <translation>Write the map with the methods&apos; paths to a PNG or SVG file</translation>
    </message>
    <message>
        <source>Двойной щелчок: сделать метод текущим; правая кнопка или F1: справка о методе</source>
        <translation>Double click: make the method current; right button or F1: help on the method</translation>
    </message>
    <message>
        <source>Справка о методе</source>
        <translation>Help on the method</translation>
    </message>
    <message>
        <source>Все шаги</source>
        <translation>All steps</translation>
    </message>
    <message>
        <source>Ось шагов до конца самого длинного расчета; без отметки — до удвоенной медианы длин расчетов</source>
        <translation>The step axis to the end of the longest run; unchecked, to twice the median length of the runs</translation>
    </message>
    <message>
        <source>Логарифмическая ось шагов</source>
        <translation>Logarithmic step axis</translation>
    </message>
    <message>
        <source>Шаги в логарифмическом масштабе: видны и короткие, и длинные расчеты</source>
        <translation>Steps on a logarithmic scale: short and long runs both in view</translation>
    </message>
    <message>
        <source>lg меры</source>
        <translation>lg measure</translation>
    </message>
    <message>
        <source>Что показывают кривые: F* — известное значение минимума; мера — то, что метод сравнивает с погрешностью (пунктир)</source>
        <translation>What the curves show: F* is the known minimum value; the measure is what the method compares with the tolerance (dashed)</translation>
    </message>
</context>
<context>
    <name>contourlab::convergence_plot</name>
    <message>
        <source>Шаг</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Десятичный логарифм</source>
        <translation>Decimal logarithm</translation>
    </message>
    <message>
        <source>Выделите область мышью, чтобы увеличить её; правая кнопка мыши уменьшает</source>
        <translation>Select an area with the mouse to zoom in; the right mouse button zooms out</translation>
    </message>
    <message>
        <source>Погрешность</source>
        <translation>Tolerance</translation>
    </message>
    <message>
        <source>Шаг + 1 (логарифмическая шкала)</source>
        <translation>Step + 1 (logarithmic scale)</translation>
    </message>
</context>
<context>
    <name>contourlab::file_export</name>
    <message>
        <source>на диске нет места</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>нет права на запись</source>
        <translation>no permission to write</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл
%1
%2</source>
        <translation>Could not save the file
%1
%2</translation>
    </message>
    <message>
        <source>это имя папки</source>
        <translation>this is the name of a folder</translation>
    </message>
    <message>
        <source>нет такой папки</source>
        <translation>no such folder</translation>
    </message>
    <message>
        <source>Сохранить таблицу</source>
        <translation>Save table</translation>
    </message>
    <message>
        <source>Таблица CSV (*.csv)</source>
        <translation>CSV table (*.csv)</translation>
    </message>
    <message>
        <source>Сохранить рисунок</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>Рисунок PNG (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <source>Рисунок SVG (*.svg)</source>
        <translation>SVG picture (*.svg)</translation>
    </message>
    <message>
        <source>нет такого файла или папки</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>в пути имя файла вместо папки</source>
        <translation>the path names a file where a folder should be</translation>
    </message>
    <message>
        <source>операция не разрешена</source>
        <translation>the operation is not permitted</translation>
    </message>
    <message>
        <source>диск доступен только для чтения</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>исчерпана дисковая квота</source>
        <translation>the disk quota is used up</translation>
    </message>
    <message>
        <source>файл слишком велик</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>слишком длинное имя файла</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>путь замкнут символическими ссылками</source>
        <translation>the path loops through symbolic links</translation>
    </message>
    <message>
        <source>файл уже существует</source>
        <translation>the file exists already</translation>
    </message>
    <message>
        <source>файл занят</source>
        <translation>the file is busy</translation>
    </message>
    <message>
        <source>устройство занято</source>
        <translation>the device is busy</translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <translation>too many files are open</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>нет такого устройства</source>
        <translation>no such device</translation>
    </message>
</context>
<context>
    <name>contourlab::fixed_step_dialog</name>
    <message>
        <source>Параметры шага</source>
        <translation>Step parameters</translation>
    </message>
    <message>
        <source>Шаг α:</source>
        <translation>Step α:</translation>
    </message>
    <message>
        <source>Скорость обучения: x ← x − α·∇F</source>
        <translation>Learning rate: x ← x − α·∇F</translation>
    </message>
    <message>
        <source>Инерция β:</source>
        <translation>Momentum β:</translation>
    </message>
    <message>
        <source>Доля прошлого перемещения: v ← β·v − α·∇F</source>
        <translation>Share of the last move kept: v ← β·v − α·∇F</translation>
    </message>
    <message>
        <source>Нужно: α &gt; 0, 0 ≤ β &lt; 1.</source>
        <translation>Required: α &gt; 0, 0 ≤ β &lt; 1.</translation>
    </message>
    <message>
        <source>Нужно: α &gt; 0.</source>
        <translation>Required: α &gt; 0.</translation>
    </message>
</context>
<context>
    <name>contourlab::help_window</name>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Вперед</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Содержание</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
</context>
<context>
    <name>contourlab::interaction</name>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>contourlab::lab_application</name>
    <message>
        <source>Неизвестная ошибка</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Минимизация функций двух переменных</source>
        <translation>Minimization of functions of two variables</translation>
    </message>
</context>
<context>
    <name>contourlab::line_search_dialog</name>
    <message>
        <source>Выбор метода одномерного поиска</source>
        <translation>Choice of the line search</translation>
    </message>
    <message>
        <source>Метод</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Равномерный поиск</source>
        <translation>Uniform search</translation>
    </message>
    <message>
        <source>Золотого сечения</source>
        <translation>Golden section</translation>
    </message>
    <message>
        <source>Равномерной итерации</source>
        <translation>Uniform iteration</translation>
    </message>
    <message>
        <source>Участков</source>
        <translation>Segments</translation>
    </message>
    <message>
        <source>Количество участков</source>
        <translation>Number of segments</translation>
    </message>
    <message>
        <source>Погрешность (&gt; 0)</source>
        <translation>Tolerance (&gt; 0)</translation>
    </message>
    <message>
        <source>Поиск заканчивается, когда его отрезок короче погрешности; она больше нуля</source>
        <translation>The search ends when its interval is shorter than the tolerance, which is above zero</translation>
    </message>
    <message>
        <source>Погрешность поиска должна быть больше нуля.</source>
        <translation>The search tolerance must be above zero.</translation>
    </message>
</context>
<context>
    <name>contourlab::main_window</name>
    <message>
        <source>Созд&amp;ать</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Новая задача</source>
        <translation>New problem</translation>
    </message>
    <message>
        <source>&amp;Открыть</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Загрузить задачу из файла</source>
        <translation>Load a problem from a file</translation>
    </message>
    <message>
        <source>&amp;Сохранить</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Сохранить задачу в файле</source>
        <translation>Save the problem to a file</translation>
    </message>
    <message>
        <source>&amp;Печать</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>В&amp;ыход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Результаты</source>
        <translation>&amp;Results</translation>
    </message>
    <message>
        <source>Показать (скрыть) окно результатов шагов</source>
        <translation>Show (hide) the table of step results</translation>
    </message>
    <message>
        <source>&amp;Крупнее</source>
        <translation>&amp;Larger</translation>
    </message>
    <message>
        <source>Увеличить изображение</source>
        <translation>Enlarge the picture</translation>
    </message>
    <message>
        <source>&amp;Мельче</source>
        <translation>&amp;Smaller</translation>
    </message>
    <message>
        <source>Уменьшить изображение</source>
        <translation>Reduce the picture</translation>
    </message>
    <message>
        <source>&amp;Панель инструментов</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>&amp;Строка состояния</source>
        <translation>&amp;Status bar</translation>
    </message>
    <message>
        <source>&amp;Параметры...</source>
        <translation>&amp;Parameters...</translation>
    </message>
    <message>
        <source>Изменить параметры целевой функции</source>
        <translation>Change the parameters of the objective function</translation>
    </message>
    <message>
        <source>Смещение...</source>
        <translation>Offset...</translation>
    </message>
    <message>
        <source>П&amp;остроить!</source>
        <translation>&amp;Draw!</translation>
    </message>
    <message>
        <source>Изобразить целевую функцию</source>
        <translation>Draw the objective function</translation>
    </message>
    <message>
        <source>Параметры...</source>
        <translation>Parameters...</translation>
    </message>
    <message>
        <source>Изменить параметры метода оптимизации</source>
        <translation>Change the parameters of the optimization method</translation>
    </message>
    <message>
        <source>Задать стартовые координаты</source>
        <translation>Set the start coordinates</translation>
    </message>
    <message>
        <source>Установить стартовую точку</source>
        <translation>Set the start point</translation>
    </message>
    <message>
        <source>&amp;Старт / шаг</source>
        <translation>&amp;Start / step</translation>
    </message>
    <message>
        <source>Выполнить шаг оптимизации</source>
        <translation>Take an optimization step</translation>
    </message>
    <message>
        <source>Автоматический расчет</source>
        <translation>Automatic run</translation>
    </message>
    <message>
        <source>Автоматическая оптимизация</source>
        <translation>Automatic optimization</translation>
    </message>
    <message>
        <source>Вычислить полностью</source>
        <translation>Run to the end</translation>
    </message>
    <message>
        <source>Оптимизировать без участия оператора</source>
        <translation>Optimize without the operator</translation>
    </message>
    <message>
        <source>&amp;Рестарт с точки...</source>
        <translation>&amp;Restart from a point...</translation>
    </message>
    <message>
        <source>Сброс результатов оптимизации</source>
        <translation>Reset the optimization results</translation>
    </message>
    <message>
        <source>Установить как стартовую точку</source>
        <translation>Set as the start point</translation>
    </message>
    <message>
        <source>Сравнить методы</source>
        <translation>Compare methods</translation>
    </message>
    <message>
        <source>&amp;О программе...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Вид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Масштаб</source>
        <translation>&amp;Zoom</translation>
    </message>
    <message>
        <source>&amp;Язык (Language)</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>&amp;Функция</source>
        <translation>F&amp;unction</translation>
    </message>
    <message>
        <source>&amp;Изображение</source>
        <translation>&amp;Picture</translation>
    </message>
    <message>
        <source>М&amp;етод</source>
        <translation>&amp;Method</translation>
    </message>
    <message>
        <source>&amp;Действия</source>
        <translation>&amp;Actions</translation>
    </message>
    <message>
        <source>Панель инструментов</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Выбор типа целевой фукнции</source>
        <translation>Choose the objective function</translation>
    </message>
    <message>
        <source> Функция: </source>
        <translation> Function: </translation>
    </message>
    <message>
        <source> Метод: </source>
        <translation> Method: </translation>
    </message>
    <message>
        <source>Выбор метода решения задачи</source>
        <translation>Choose the method that solves the problem</translation>
    </message>
    <message>
        <source>График сходимости</source>
        <translation>Convergence plot</translation>
    </message>
    <message>
        <source>Показать (скрыть) график сходимости</source>
        <translation>Show (hide) the convergence plot</translation>
    </message>
    <message>
        <source>Язык окна сменится при следующем запуске программы.</source>
        <translation>The window will change its language the next time the program starts.</translation>
    </message>
    <message>
        <source>Сохранить &amp;таблицу…</source>
        <translation>Save &amp;table…</translation>
    </message>
    <message>
        <source>Записать таблицу шагов в файл CSV</source>
        <translation>Write the step table to a CSV file</translation>
    </message>
    <message>
        <source>Сохранить &amp;рисунок…</source>
        <translation>Save &amp;picture…</translation>
    </message>
    <message>
        <source>Записать карту линий уровня в файл PNG или SVG</source>
        <translation>Write the map of level lines to a PNG or SVG file</translation>
    </message>
    <message>
        <source>Линии уровня</source>
        <translation>Level lines</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Справка о методе, функции или программе</source>
        <translation>Help on the method, the function or the program</translation>
    </message>
    <message>
        <source>Все тринадцать методов из стартовой точки: шаги, вычисления, пути и сходимость</source>
        <translation>All thirteen methods from the start point: steps, evaluations, paths and convergence</translation>
    </message>
    <message>
        <source>lg меры</source>
        <translation>lg measure</translation>
    </message>
    <message>
        <source>lg ε (для меры)</source>
        <translation>lg ε (for the measure)</translation>
    </message>
    <message>
        <source>&amp;Исходная область</source>
        <translation>&amp;Usual area</translation>
    </message>
    <message>
        <source>Вернуть обычную область функции</source>
        <translation>Back to the function&apos;s usual area</translation>
    </message>
    <message>
        <source>&amp;Легенда карты</source>
        <translation>Map &amp;legend</translation>
    </message>
    <message>
        <source>Показать (скрыть) условные обозначения карты</source>
        <translation>Show (hide) the legend of the map</translation>
    </message>
    <message>
        <source>&amp;Линии уровня</source>
        <translation>&amp;Level lines</translation>
    </message>
    <message>
        <source>Равномерно по расстоянию</source>
        <translation>Evenly in distance</translation>
    </message>
    <message>
        <source>Логарифмически по F − F*</source>
        <translation>Logarithmic in F − F*</translation>
    </message>
    <message>
        <source>Через точки пути</source>
        <translation>Through the points of the run</translation>
    </message>
    <message>
        <source>ни одна линия уровня не пересекает область</source>
        <translation>no level line crosses the region</translation>
    </message>
</context>
<context>
    <name>contourlab::map_widget</name>
    <message>
        <source>путь метода</source>
        <translation>method&apos;s path</translation>
    </message>
    <message>
        <source>симплекс</source>
        <translation>simplex</translation>
    </message>
    <message>
        <source>стартовая точка</source>
        <translation>start point</translation>
    </message>
    <message>
        <source>оси координат</source>
        <translation>axes</translation>
    </message>
    <message>
        <source>доверительная область</source>
        <translation>trust region</translation>
    </message>
    <message>
        <source>известный минимум</source>
        <translation>known minimum</translation>
    </message>
</context>
<context>
    <name>contourlab::method_settings</name>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;По умолчанию</source>
        <translation>&amp;Defaults</translation>
    </message>
</context>
<context>
    <name>contourlab::nelder_mead_dialog</name>
    <message>
        <source>Коэффициенты метода Нелдера-Мида</source>
        <translation>Coefficients of the Nelder-Mead method</translation>
    </message>
    <message>
        <source>Коэффициент отражения</source>
        <translation>Reflection coefficient</translation>
    </message>
    <message>
        <source>Коэффициент сжатия</source>
        <translation>Contraction coefficient</translation>
    </message>
    <message>
        <source>Коэффициент растяжения</source>
        <translation>Expansion coefficient</translation>
    </message>
    <message>
        <source>Сторона:</source>
        <translation>Side:</translation>
    </message>
    <message>
        <source>Длина стороны начального симплекса</source>
        <translation>Side of the initial simplex</translation>
    </message>
    <message>
        <source>α, β, γ ≥ 0; сторона такая, что вершины первого симплекса и F в них вычисляются</source>
        <translation>α, β, γ ≥ 0; a side with which the first simplex&apos;s vertices and F there can be computed</translation>
    </message>
    <message>
        <source>Коэффициенты α, β и γ не могут быть отрицательными.</source>
        <translation>The coefficients α, β and γ cannot be negative.</translation>
    </message>
</context>
<context>
    <name>contourlab::prompts</name>
    <message>
        <source>Допустимы значения от 0 до %1!</source>
        <translation>Allowed values are 0 to %1!</translation>
    </message>
</context>
<context>
    <name>contourlab::real_edit</name>
    <message>
        <source>Некорректный символ!</source>
        <translation>Invalid character!</translation>
    </message>
</context>
<context>
    <name>contourlab::results_model</name>
    <message>
        <source>Мера продвижения, которую метод сравнивает с погрешностью: расчет заканчивается, когда она не больше погрешности</source>
        <translation>The progress measure the method compares with the tolerance: the run ends when it is not above the tolerance</translation>
    </message>
</context>
<context>
    <name>contourlab::results_view</name>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
</context>
<context>
    <name>contourlab::start_point_dialog</name>
    <message>
        <source>Установка начальных координат</source>
        <translation>Start coordinates</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>contourlab::status_panels</name>
    <message>
        <source>Целевая функция с коэффициентами</source>
        <translation>The objective function with its coefficients</translation>
    </message>
    <message>
        <source>Состояние:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Сколько раз метод вычислил функцию, градиент и матрицу вторых производных</source>
        <translation>How many times the method evaluated the function, the gradient and the matrix of second derivatives</translation>
    </message>
</context>
<context>
    <name>contourlab::trust_region_dialog</name>
    <message>
        <source>Параметры доверительной области</source>
        <translation>Parameters of the trust region</translation>
    </message>
    <message>
        <source>Начальный радиус:</source>
        <translation>Initial radius:</translation>
    </message>
    <message>
        <source>Радиус доверительной области на первом шаге</source>
        <translation>The radius of the trust region at the first step</translation>
    </message>
    <message>
        <source>Наибольший радиус:</source>
        <translation>Largest radius:</translation>
    </message>
    <message>
        <source>Выше этого значения радиус не растет</source>
        <translation>The radius grows no further than this</translation>
    </message>
    <message>
        <source>Порог η:</source>
        <translation>Threshold η:</translation>
    </message>
    <message>
        <source>Шаг принимается, если ρ &gt; η</source>
        <translation>A step is accepted when ρ &gt; η</translation>
    </message>
    <message>
        <source>Нужно: 0 &lt; начальный радиус ≤ наибольший радиус, 0 ≤ η &lt; 1.</source>
        <translation>Required: 0 &lt; initial radius ≤ largest radius, 0 ≤ η &lt; 1.</translation>
    </message>
</context>
<context>
    <name>end_diagnosis</name>
    <message>
        <source>минимум</source>
        <translation>minimum</translation>
    </message>
    <message>
        <source>седловая точка</source>
        <translation>saddle point</translation>
    </message>
    <message>
        <source>максимум</source>
        <translation>maximum</translation>
    </message>
    <message>
        <source>вырожденная точка</source>
        <translation>degenerate point</translation>
    </message>
    <message>
        <source>не стационарная точка: |∇F| ≫ ε</source>
        <translation>not a stationary point: |∇F| ≫ ε</translation>
    </message>
    <message>
        <source>вид точки неизвестен</source>
        <translation>kind of point unknown</translation>
    </message>
    <message>
        <source>; F выросла</source>
        <translation>; F rose</translation>
    </message>
    <message>
        <source>; до минимума %1</source>
        <translation>; %1 from the minimum</translation>
    </message>
    <message>
        <source>Конечная точка: %1 (собственные числа матрицы вторых производных %2 и %3)</source>
        <translation>End point: %1 (Hessian eigenvalues %2 and %3)</translation>
    </message>
    <message>
        <source>Матрицу вторых производных в конечной точке вычислить нельзя</source>
        <translation>The Hessian cannot be computed at the end point</translation>
    </message>
    <message>
        <source>F: %1 в начале, %2 в конце</source>
        <translation>F: %1 at the start, %2 at the end</translation>
    </message>
    <message>
        <source> (выросла)</source>
        <translation> (rose)</translation>
    </message>
    <message>
        <source>|∇F| = %1 при погрешности %2</source>
        <translation>|∇F| = %1 with the tolerance %2</translation>
    </message>
    <message>
        <source> (больше её более чем в 10000 раз)</source>
        <translation> (more than 10000 times above it)</translation>
    </message>
    <message>
        <source>До ближайшего известного минимума %1</source>
        <translation>Nearest known minimum %1 away</translation>
    </message>
</context>
<context>
    <name>level lines</name>
    <message>
        <source>Необрабатываемое количество корней!</source>
        <translation>Unhandled number of roots!</translation>
    </message>
    <message>
        <source>Слишком много точек сетки!</source>
        <translation>Too many grid points!</translation>
    </message>
    <message>
        <source>Слишком много линий уровня!</source>
        <translation>Too many level lines!</translation>
    </message>
    <message>
        <source>Линии уровня не помещаются в памяти!</source>
        <translation>The level lines do not fit in memory!</translation>
    </message>
</context>
<context>
    <name>methods</name>
    <message>
        <source>Сброс</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Наискорейшего спуска</source>
        <translation>Steepest descent</translation>
    </message>
    <message>
        <source>Сопряженного градиента (Флетчера-Ривса)</source>
        <translation>Conjugate gradients (Fletcher-Reeves)</translation>
    </message>
    <message>
        <source>Ньютона</source>
        <translation>Newton</translation>
    </message>
    <message>
        <source>Ньютона обобщенный</source>
        <translation>Generalized Newton</translation>
    </message>
    <message>
        <source>Дэвидона-Флетчера-Пауэлла (ДФП)</source>
        <translation>Davidon-Fletcher-Powell (DFP)</translation>
    </message>
    <message>
        <source>Регулярного симплекса (Спенли-Хекста-Химсворта)</source>
        <translation>Regular simplex (Spendley-Hext-Himsworth)</translation>
    </message>
    <message>
        <source>Деформируемого многогранника (Нелдера-Мида)</source>
        <translation>Flexible polyhedron (Nelder-Mead)</translation>
    </message>
    <message>
        <source>Бройдена-Флетчера-Гольдфарба-Шанно (БФГШ)</source>
        <translation>Broyden-Fletcher-Goldfarb-Shanno (BFGS)</translation>
    </message>
    <message>
        <source>Доверительной области (ломаная)</source>
        <translation>Trust region (dogleg)</translation>
    </message>
    <message>
        <source>Градиентного спуска с постоянным шагом</source>
        <translation>Gradient descent with a fixed step</translation>
    </message>
    <message>
        <source>Тяжелого шарика (Поляка)</source>
        <translation>Heavy ball (Polyak)</translation>
    </message>
    <message>
        <source>Ускоренного градиента Нестерова</source>
        <translation>Nesterov&apos;s accelerated gradient</translation>
    </message>
    <message>
        <source>Adam (Кингмы-Ба)</source>
        <translation>Adam (Kingma-Ba)</translation>
    </message>
    <message>
        <source>sᵀy ≤ 0: H та же</source>
        <translation>sᵀy ≤ 0: H kept</translation>
    </message>
    <message>
        <source>нет убывания</source>
        <translation>no decrease</translation>
    </message>
    <message>
        <source>шаг &lt; округления</source>
        <translation>step &lt; rounding</translation>
    </message>
    <message>
        <source>принят</source>
        <translation>accepted</translation>
    </message>
    <message>
        <source>отклонен</source>
        <translation>rejected</translation>
    </message>
    <message>
        <source>; Δ↑</source>
        <translation>; Δ↑</translation>
    </message>
    <message>
        <source>; Δ↓</source>
        <translation>; Δ↓</translation>
    </message>
    <message>
        <source>; Δ=</source>
        <translation>; Δ=</translation>
    </message>
</context>
<context>
    <name>strings</name>
    <message>
        <source>Погрешность (%1) ...</source>
        <translation>Tolerance (%1) ...</translation>
    </message>
    <message>
        <source>Введите допустимую погрешность</source>
        <translation>Enter the tolerance</translation>
    </message>
    <message>
        <source>Ввод данных</source>
        <translation>Data input</translation>
    </message>
    <message>
        <source>Данные готовы</source>
        <translation>Data ready</translation>
    </message>
    <message>
        <source>Функция изображена</source>
        <translation>Function drawn</translation>
    </message>
    <message>
        <source>Вычисление</source>
        <translation>Computing</translation>
    </message>
    <message>
        <source>Вычисление закончено, шагов: %1</source>
        <translation>Computation finished, steps: %1</translation>
    </message>
    <message>
        <source>Произошла ошибка &quot;%1&quot;.%2Вероятно координаты следующей точки находятся в другой вселенной.%2Очень жаль, но, похоже, метод &quot;разошелся&quot;</source>
        <translation>An error occurred: &quot;%1&quot;.%2The next point is probably in another universe.%2Sorry, but the method seems to have &quot;diverged&quot;</translation>
    </message>
    <message>
        <source>В точке (%1; %2) функция не вычисляется: %3. Выберите другую стартовую точку.</source>
        <translation>The function cannot be evaluated at (%1; %2): %3. Choose another start point.</translation>
    </message>
    <message>
        <source>Введите смещение центра пространства, относительно точки начала координат</source>
        <translation>Enter the offset of the area&apos;s centre from the origin</translation>
    </message>
    <message>
        <source>Решение зациклилось!</source>
        <translation>The solution is cycling!</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>|Град|</source>
        <translation>|Grad|</translation>
    </message>
    <message>
        <source>Прим.</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Введен недопустимый символ!</source>
        <translation>An invalid character was entered!</translation>
    </message>
    <message>
        <source>Значение должно быть положительным!</source>
        <translation>The value must be positive!</translation>
    </message>
    <message>
        <source>Пространство (%1) ...</source>
        <translation>Area (%1) ...</translation>
    </message>
    <message>
        <source>Размер исследуемого пространства</source>
        <translation>Size of the area explored</translation>
    </message>
    <message>
        <source>Шаг сетки (%1) ...</source>
        <translation>Grid step (%1) ...</translation>
    </message>
    <message>
        <source>Шаг сетки для расчета</source>
        <translation>Grid step of the computation</translation>
    </message>
    <message>
        <source>Шаг гиперповерхностей (%1) ...</source>
        <translation>Level step (%1) ...</translation>
    </message>
    <message>
        <source>Шаг линий гиперповерхностей</source>
        <translation>Step between the level lines</translation>
    </message>
    <message>
        <source>Введите размер строны симплекса</source>
        <translation>Enter the side of the simplex</translation>
    </message>
    <message>
        <source>Недопустимая операция с плавающей точкой</source>
        <translation>Invalid floating-point operation</translation>
    </message>
    <message>
        <source>Деление на ноль</source>
        <translation>Division by zero</translation>
    </message>
    <message>
        <source>Переполнение с плавающей точкой</source>
        <translation>Floating-point overflow</translation>
    </message>
    <message>
        <source>Выход за границы матрицы!</source>
        <translation>Index outside the matrix!</translation>
    </message>
    <message>
        <source>Матрицы имеют разные размеры!</source>
        <translation>The matrices differ in size!</translation>
    </message>
    <message>
        <source>Неизвестное решение!</source>
        <translation>Unknown solution!</translation>
    </message>
    <message>
        <source>Квадратичная</source>
        <translation>Quadratic</translation>
    </message>
    <message>
        <source>Биквадратичная</source>
        <translation>Biquadratic</translation>
    </message>
    <message>
        <source>Розенброка</source>
        <translation>Rosenbrock</translation>
    </message>
    <message>
        <source>Редукция</source>
        <translation>Reduction</translation>
    </message>
    <message>
        <source>Отражение</source>
        <translation>Reflection</translation>
    </message>
    <message>
        <source>Растяжение</source>
        <translation>Expansion</translation>
    </message>
    <message>
        <source>Сжатие</source>
        <translation>Contraction</translation>
    </message>
    <message>
        <source>, время: %1 мс</source>
        <translation>, time: %1 ms</translation>
    </message>
</context>
<context>
    <name>task</name>
    <message>
        <source>Мера</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>С такими параметрами метод не может начать из точки (%1; %2): %3. Параметры остались прежними.</source>
        <translation>With these settings the method cannot start from the point (%1; %2): %3. The settings stay as they were.</translation>
    </message>
    <message>
        <source>вершины первого симплекса так далеко, что на карте их не изобразить</source>
        <translation>the first simplex&apos;s vertices are too far out to be drawn on the map</translation>
    </message>
</context>
</TS>
